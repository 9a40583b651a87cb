#include "fontfile.h"

#include <QtEndian>

#include <optional>

namespace vodavav::qt {

namespace {

// Big-endian fields of a font file, each read only when it lies wholly inside the range it
// belongs to.
class Fields {
public:
    Fields(const QByteArray& data, qsizetype begin, qsizetype end)
        : m_data(data), m_begin(begin), m_end(end) {}

    std::optional<quint16> u16(qsizetype at) const {
        if (!holds(at, 2)) {
            return std::nullopt;
        }
        return qFromBigEndian<quint16>(m_data.constData() + at);
    }

    std::optional<quint32> u32(qsizetype at) const {
        if (!holds(at, 4)) {
            return std::nullopt;
        }
        return qFromBigEndian<quint32>(m_data.constData() + at);
    }

    bool hasTag(qsizetype at, const char (&tag)[5]) const {
        return holds(at, 4) && QByteArrayView(m_data).sliced(at, 4) == QByteArrayView(tag, 4);
    }

    bool holds(qsizetype at, qsizetype size) const { return at >= m_begin && size <= m_end - at; }

private:
    const QByteArray& m_data;
    qsizetype m_begin;
    qsizetype m_end;
};

// Where the glyph substitution table lies, as [begin, end) in the file.
std::optional<std::pair<qsizetype, qsizetype>> substitutionTable(const QByteArray& font) {
    const Fields file(font, 0, font.size());
    // The table directory: the version (4 bytes), the number of tables (2), 6 bytes of search
    // hints, then a record of 16 bytes per table: tag, checksum, offset and length.
    const std::optional<quint16> tables = file.u16(4);
    for (int i = 0; tables && i < *tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype{i};
        if (!file.hasTag(record, "GSUB")) {
            continue;
        }
        const std::optional<quint32> offset = file.u32(record + 8);
        const std::optional<quint32> length = file.u32(record + 12);
        if (!offset || !length || !file.holds(*offset, *length)) {
            return std::nullopt;
        }
        return std::pair<qsizetype, qsizetype>(*offset, qsizetype{*offset} + *length);
    }
    return std::nullopt;
}

} // namespace

QByteArray withoutStandardLigatures(QByteArray font) {
    const auto table = substitutionTable(font);
    if (!table) {
        return font;
    }
    const auto [begin, end] = *table;
    const Fields gsub(font, begin, end);
    // The table's header: the version (4 bytes), then the offsets of the script, feature and
    // lookup lists. The feature list: the number of features, then a record of 6 bytes per
    // feature: its tag and the offset of the feature from the list.
    const std::optional<quint16> listOffset = gsub.u16(begin + 6);
    if (!listOffset) {
        return font;
    }
    const qsizetype list = begin + *listOffset;
    const std::optional<quint16> features = gsub.u16(list);
    if (!features || !gsub.holds(list + 2, 6 * qsizetype{*features})) {
        return font;
    }
    for (int i = 0; i < *features; ++i) {
        const qsizetype record = list + 2 + 6 * qsizetype{i};
        const std::optional<quint16> featureOffset = gsub.u16(record + 4);
        if (!gsub.hasTag(record, "liga") || !featureOffset) {
            continue;
        }
        // A feature: the offset of its parameters, then the number of its lookups and their
        // indices. With no lookups it substitutes nothing.
        const qsizetype lookupCount = list + *featureOffset + 2;
        if (gsub.holds(lookupCount, 2)) {
            qToBigEndian<quint16>(0, font.data() + lookupCount);
        }
    }
    return font;
}

} // namespace vodavav::qt
