#include "PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QSaveFile>
#include <plist/plist.h>
#include <string_view>
#include <vector>

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

// Where the markup that starts at `at` with `opening` ends: one past `closing`, or the text's end.
size_t pastMarkup(std::string_view text, size_t at, std::string_view opening, std::string_view closing)
{
    const size_t end = text.find(closing, at + opening.size());
    return end == std::string_view::npos ? text.size() : end + closing.size();
}

// One past the ">" of a declaration; its bracketed part may hold ">".
size_t pastDeclaration(std::string_view text, size_t at)
{
    int brackets = 0;
    for (size_t i = at + 2; i < text.size(); ++i) {
        if (text[i] == '[')
            ++brackets;
        else if (text[i] == ']')
            --brackets;
        else if (text[i] == '>' && brackets <= 0)
            return i + 1;
    }
    return text.size();
}

// The ">" that ends a tag; a double-quoted value may hold one, as the parser reads it.
size_t endOfTag(std::string_view text, size_t at)
{
    bool quoted = false;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == '>' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// Whether the arrays and dictionaries of an XML document nest no deeper than the bound, judged
// from its text before the parser builds anything: the parser and the release of its tree
// recurse once per level. Comments, processing instructions, CDATA and declarations hold no
// markup; "<array/>" is empty. A container tag carrying anything but its name, or a closing tag
// that does not close the innermost open container, refuses the document, so no reading that
// differs from this one can open more levels than are counted here.
bool nestsWithinBound(std::string_view text)
{
    std::vector<std::string_view> open;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = pastMarkup(text, at, "<!--", "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            at = pastMarkup(text, at, "<![CDATA[", "]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            at = pastMarkup(text, at, "<?", "?>");
            continue;
        }
        if (rest.starts_with("<!")) {
            at = pastDeclaration(text, at);
            continue;
        }
        const bool closing = rest.starts_with("</");
        const size_t nameStart = at + (closing ? 2 : 1);
        size_t nameEnd = nameStart;
        while (nameEnd < text.size() && isNameCharacter(text[nameEnd]))
            ++nameEnd;
        const size_t end = endOfTag(text, nameEnd);
        if (end == std::string_view::npos)
            return true;  // an unfinished tag opens nothing the parser could fill
        const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        at = end + 1;
        if (name != "array" && name != "dict")
            continue;
        std::string_view inside = text.substr(nameEnd, end - nameEnd);
        const bool empty = !closing && inside.ends_with('/');
        if (empty)
            inside.remove_suffix(1);
        if (inside.find_first_not_of(" \t\r\n") != std::string_view::npos)
            return false;
        if (closing) {
            if (open.empty() || open.back() != name)
                return false;
            open.pop_back();
        } else if (!empty) {
            open.push_back(name);
            if (open.size() > size_t(maxPropertyListDepth))
                return false;
        }
    }
    return true;
}

// Property-list dates count seconds from 2001-01-01 UTC.
const QDateTime referenceDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qint64(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        // A string holding a NUL character makes the copying getter abort the program; the
        // pointer getter reads any string.
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        return s ? QString::fromUtf8(s, qsizetype(length)) : QString();
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &d, &length);
        QByteArray v(d, qsizetype(length));
        free(d);
        return v;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return referenceDate.addMSecs(qint64(sec) * 1000 + usec / 1000);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value));
            free(key);
        }
        free(it);
        return map;
    }
    default:
        return {};
    }
}

plist_t toNode(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return plist_new_uint(uint64_t(v.toLongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return plist_new_real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray d = v.toByteArray();
        return plist_new_data(d.constData(), uint64_t(d.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = referenceDate.msecsTo(v.toDateTime());
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toNode(it.value()));
        return dict;
    }
    default:
        return plist_new_string(v.toString().toUtf8().constData());
    }
}

} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& document)
{
    // Only XML is read: everything Tavrik writes is XML, and the binary form cannot be judged
    // for depth before it is parsed.
    if (document.size() > maxPropertyListBytes || document.startsWith("bplist") ||
        !nestsWithinBound(std::string_view(document.constData(), size_t(document.size()))))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(document.constData(), uint32_t(document.size()), &root);
    if (!root)
        return std::nullopt;
    QVariant value = toVariant(root);
    plist_free(root);
    return value;
}

QByteArray propertyListXml(const QVariant& root)
{
    plist_t node = toNode(root);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    QByteArray document(xml, qsizetype(length));
    plist_to_xml_free(xml);
    plist_free(node);
    return document;
}

std::optional<QVariant> readPropertyList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxPropertyListBytes)
        return std::nullopt;
    return parsePropertyList(file.read(maxPropertyListBytes + 1));
}

bool writePropertyList(const QString& path, const QVariant& root)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray document = propertyListXml(root);
    return file.write(document) == document.size() && file.commit();
}
