// The drive list: which volumes it offers and where choosing one leads.

#include "qt/drivecombobox.h"
#include "qt/filelistmodel.h"
#include "volumes.h"

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

using namespace vodavav;
using namespace vodavav::qt;

// Tests of the mount-table parser, the live volume list, the drive list's signals and how raw file
// names are shown.
class FileBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void volumesFromMountTable();
    void mountedVolumesStartAtTheRoot();
    void shownDriveIsNeverAChoice();
    void choosingADriveReportsItsEntry();
    void namesAreDecodedForDisplayOnly_data();
    void namesAreDecodedForDisplayOnly();
};

void FileBrowserTest::volumesFromMountTable() {
    // Pseudo file systems, a duplicated /home line, a name with an escaped space (\040) and a line
    // that is not an entry, all in one table.
    const std::string table = "proc /proc proc rw 0 0\n"
                              "sysfs /sys sysfs rw 0 0\n"
                              "tmpfs /sys/fs/cgroup tmpfs ro 0 0\n"
                              "cgroup2 /sys/fs/cgroup/unified cgroup2 rw 0 0\n"
                              "devpts /dev/pts devpts rw 0 0\n"
                              "tmpfs /dev/shm tmpfs rw 0 0\n"
                              "/dev/sdb1 /media/Games\\040Disk vfat rw 0 0\n"
                              "/dev/sda1 / ext4 rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/sda2 /home ext4 rw 0 0\n"
                              "/dev/sda2 /home ext4 rw 0 0\n"
                              "overlay /devices ext4 rw 0 0\n"
                              "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n"
                              "garbage\n";
    // The expected list drops the mounts under /proc, /sys and /dev and keeps /devices, so
    // matching goes by whole path components, not by leading characters; the duplicate appears
    // once, "\040" becomes a space, and the list is sorted with "/" first.
    const std::vector<std::string> expected{"/", "/devices", "/home", "/media/Games Disk", "/tmp"};
    QCOMPARE(vodavav::volumesFromMountTable(table), expected);
}

void FileBrowserTest::mountedVolumesStartAtTheRoot() {
    const std::vector<std::string> volumes = mountedVolumes();
    QVERIFY(!volumes.empty());
    QCOMPARE(volumes.front(), std::string("/"));
    for (const std::string& v : volumes) {
        // rfind with position 0 tests only for a prefix: no volume from the live table may lie
        // under /proc or /sys.
        QVERIFY2(v.rfind("/proc", 0) != 0 && v.rfind("/sys", 0) != 0, v.c_str());
    }
}

void FileBrowserTest::shownDriveIsNeverAChoice() {
    DriveComboBox drives({"/", "/home", "/home/games"}, nullptr);
    QSignalSpy chosen(&drives, &DriveComboBox::driveChosen);
    QCOMPARE(drives.count(), 3);
    // Walks from the last entry down to -1, so that showing no entry at all is covered too.
    for (int entry = 2; entry >= -1; --entry) {
        drives.showEntry(entry);
        QCOMPARE(drives.currentIndex(), entry);
    }
    // Showing is never the user's choice.
    QCOMPARE(chosen.count(), 0);
}

void FileBrowserTest::choosingADriveReportsItsEntry() {
    DriveComboBox drives({"/", "/media/usb"}, nullptr);
    QSignalSpy chosen(&drives, &DriveComboBox::driveChosen);
    // Showing entry 0 first makes setCurrentIndex(1) a real change; each emission then carries the
    // index that was chosen, 1 and then 0.
    drives.showEntry(0);
    drives.setCurrentIndex(1);
    QCOMPARE(chosen.takeFirst().at(0).toInt(), 1);
    drives.setCurrentIndex(0);
    QCOMPARE(chosen.takeFirst().at(0).toInt(), 0);
}

void FileBrowserTest::namesAreDecodedForDisplayOnly_data() {
    // Each row pairs the raw bytes of a name with the text the list must display.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("Sonic \xc3\xa9.sms")
                           << QStringLiteral(u"Sonic \u00e9.sms");
    // The byte 0xFF is not valid UTF-8 and must come out as the replacement character U+FFFD.
    QTest::newRow("not UTF-8") << QByteArray("bad\xff.sms") << QStringLiteral(u"bad\ufffd.sms");
    // A line break would cut the name to its first line in the one-line list.
    QTest::newRow("line break") << QByteArray("Line\nbreak.sms")
                                << QStringLiteral(u"Line\u240abreak.sms");
    // Control characters become their Unicode Control Pictures symbols: tab U+2409, escape U+241B,
    // delete U+2421.
    QTest::newRow("tab") << QByteArray("Tab\there.gg") << QStringLiteral(u"Tab\u2409here.gg");
    QTest::newRow("escape") << QByteArray("\x1b[31mRed.sc") << QStringLiteral(u"\u241b[31mRed.sc");
    QTest::newRow("delete") << QByteArray("Del\x7f.rom") << QStringLiteral(u"Del\u2421.rom");
}

void FileBrowserTest::namesAreDecodedForDisplayOnly() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // The view is built with an explicit length, so displayName receives exactly the bytes of the
    // name.
    QCOMPARE(displayName(std::string_view(name.constData(), std::size_t(name.size()))), shown);
}

QTEST_MAIN(FileBrowserTest)
#include "filebrowser_test.moc"
