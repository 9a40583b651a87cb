#include "systemfiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vodavav {

namespace {

// Enough for any sane chain; a loop of links ends here too.
constexpr int kMaxLinkDepth = 40;

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Forces what was written to a file, or a directory's entries, onto the disk.
std::error_code syncToDisk(const fs::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return {errno, std::generic_category()};
    }
    std::error_code result;
    if (::fsync(fd) != 0) {
        result.assign(errno, std::generic_category());
    }
    ::close(fd);
    return result;
}

// The file a path names once every symbolic link on its last component is followed; the path
// of a link that points nowhere yet is where the new file goes.
std::optional<fs::path> linkTarget(const fs::path& file, std::string& reason) {
    fs::path p = file;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        if (st.type() != fs::file_type::symlink) {
            return p;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    reason = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
    return std::nullopt;
}

// Creates a new, empty file beside target under a name no other file has.
File createTemporary(const fs::path& target, fs::path& created, std::string& reason) {
    static std::mt19937 generator{std::random_device{}()};
    const fs::path dir = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += std::to_string(generator() % 1000000000U);
        name += ".tmp";
        created = dir.empty() ? fs::path(name) : dir / name;
        // "x": fails when the name exists, so no other file is ever overwritten.
        errno = 0;
        File f{std::fopen(created.c_str(), "wbx")};
        if (f) {
            return f;
        }
        if (errno != EEXIST) {
            reason = systemReason(errno);
            return nullptr;
        }
    }
    reason = systemReason(EEXIST);
    return nullptr;
}

} // namespace

std::string_view systemLineEnding() {
    return "\n";
}

std::optional<std::string> readFile(const std::string& file, std::size_t limit, std::string& text,
                                    bool& partial) {
    text.clear();
    partial = false;
    // The type first: opening a FIFO would wait for a writer, and a device may never end.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (st.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (ec) {
        return ec.message();
    }
    if (st.type() == fs::file_type::directory) {
        return std::make_error_code(std::errc::is_a_directory).message();
    }
    if (st.type() != fs::file_type::regular) {
        return "it is not a regular file";
    }
    errno = 0;
    const File f{std::fopen(file.c_str(), "rb")};
    if (!f) {
        return systemReason(errno);
    }
    constexpr std::size_t kChunk = 64 * 1024;
    while (text.size() < limit) {
        const std::size_t old = text.size();
        const std::size_t want = std::min(kChunk, limit - old);
        text.resize(old + want);
        const std::size_t got = std::fread(text.data() + old, 1, want, f.get());
        text.resize(old + got);
        if (got < want) {
            break;
        }
    }
    if (std::ferror(f.get())) {
        const int error = errno != 0 ? errno : EIO;
        text.clear();
        return systemReason(error);
    }
    partial = text.size() == limit && std::fgetc(f.get()) != EOF;
    return std::nullopt;
}

std::optional<std::string> replaceFile(const std::string& file, std::string_view content) {
    std::string reason;
    const std::optional<fs::path> target = linkTarget(file, reason);
    if (!target) {
        return reason;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(*target, ec);
    const bool exists = st.type() != fs::file_type::not_found;
    if (exists) {
        if (ec) {
            return ec.message();
        }
        if (st.type() != fs::file_type::regular) {
            return "it is not a regular file";
        }
        // A file without any write permission is read-only for every user, root included, as
        // a read-only attribute is.
        constexpr fs::perms kWritable =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((st.permissions() & kWritable) == fs::perms::none) {
            return std::make_error_code(std::errc::permission_denied).message();
        }
        // Renaming over the file would get around its own protection: the file itself must
        // accept writing. Opening for update neither creates nor truncates it.
        errno = 0;
        if (!File{std::fopen(target->c_str(), "r+b")}) {
            return systemReason(errno);
        }
    }

    fs::path temporary;
    File out = createTemporary(*target, temporary, reason);
    if (!out) {
        return reason;
    }
    // Any failure from here on leaves the old file and removes the new one.
    const auto fail = [&](std::string why) {
        out.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return std::optional<std::string>(std::move(why));
    };
    if (exists) {
        // Before any content goes in, so the file is never readable by more than the old one.
        fs::permissions(temporary, st.permissions() & fs::perms::mask, ec);
        if (ec) {
            return fail(ec.message());
        }
    }
    errno = 0;
    if (std::fwrite(content.data(), 1, content.size(), out.get()) != content.size() ||
        std::fflush(out.get()) != 0) {
        return fail(systemReason(errno != 0 ? errno : EIO));
    }
    errno = 0;
    if (std::fclose(out.release()) != 0) {
        return fail(systemReason(errno != 0 ? errno : EIO));
    }
    if (const std::error_code synced = syncToDisk(temporary)) {
        return fail(synced.message());
    }
    fs::rename(temporary, *target, ec);
    if (ec) {
        return fail(ec.message());
    }
    // Makes the rename itself last; the new file is complete either way.
    const fs::path dir = target->parent_path();
    static_cast<void>(syncToDisk(dir.empty() ? fs::path(".") : dir));
    return std::nullopt;
}

FileAccess fileAccess(const std::string& file) {
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) {
        return FileAccess::Missing;
    }
    // Asked as replaceFile does it: of the file a link leads to, and of that file's directory.
    std::string reason;
    const std::optional<fs::path> target = linkTarget(file, reason);
    if (!target) {
        return FileAccess::NotReplaceable;
    }
    const fs::file_status st = fs::status(*target, ec);
    if (st.type() != fs::file_type::not_found) {
        constexpr fs::perms kWritable =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (ec || st.type() != fs::file_type::regular ||
            (st.permissions() & kWritable) == fs::perms::none ||
            ::access(target->c_str(), W_OK) != 0) {
            return FileAccess::NotReplaceable;
        }
    }
    const fs::path dir = target->parent_path();
    return directoryAcceptsFiles(dir.empty() ? std::string(".") : dir.string())
               ? FileAccess::Replaceable
               : FileAccess::NotReplaceable;
}

bool directoryAcceptsFiles(const std::string& directory) {
    struct stat st {};
    return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(directory.c_str(), W_OK | X_OK) == 0;
}

} // namespace vodavav
