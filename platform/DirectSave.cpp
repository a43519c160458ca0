#include "DirectSave.h"

#include "Log.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QSysInfo>
#include <QUrl>
#include <xcb/xcb.h>

namespace DirectSave {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return value;
}

QByteArray readProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    QByteArray value;
    if (reply && reply->format == 8)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

// "F": the source could not write the file; take its data and write the file here.
bool writeFetchedData(const QMimeData& data, const QString& path)
{
    QByteArray bytes = data.data("application/octet-stream");
    for (const QString& type : data.formats())
        if (bytes.isEmpty() && type.startsWith("image/"))
            bytes = data.data(type);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The longest start of the text whose UTF-8 form takes at most `bytes`, no character split.
QString utf8Prefix(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype width = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(end, width).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += width;
    }
    return text.left(end);
}

// A file name longer than the file system takes loses the end of its base name; a short
// extension stays.
QString fittedToNameLength(const QString& name)
{
    constexpr qsizetype longestName = 255;  // bytes
    if (name.toUtf8().size() <= longestName)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QString suffix = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    return utf8Prefix(name.left(name.size() - suffix.size()), longestName - suffix.toUtf8().size()) + suffix;
}

} // namespace

QString safeName(const QByteArray& suggested)
{
    // The last component is cut out by hand: the framework's file-name helper gives a very long
    // path back whole, slashes and all.
    QString name = QString::fromUtf8(suggested);
    name = name.mid(name.lastIndexOf('/') + 1).remove(QChar(0)).trimmed();
    if (name.isEmpty() || name == "." || name == "..")
        return QStringLiteral("Untitled");
    return fittedToNameLength(name);
}

bool isOffered(const QMimeData& data)
{
    return data.formats().contains(QLatin1String(format));
}

QStringList saveInto(const QMimeData& data, const QString& folder)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return {};
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, "XdndSelection")), nullptr);
    const xcb_window_t source = owner ? owner->owner : XCB_WINDOW_NONE;
    free(owner);
    if (source == XCB_WINDOW_NONE)
        return {};

    const xcb_atom_t property = atom(c, format);
    const QString name = safeName(readProperty(c, source, property));
    const QString path = folder + "/" + name;
    QUrl target = QUrl::fromLocalFile(path);
    target.setHost(QSysInfo::machineHostName());
    const QByteArray uri = target.toEncoded();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, source, property, atom(c, "text/plain"), 8, uint32_t(uri.size()),
                        uri.constData());
    xcb_flush(c);

    // Asking for the format makes the source save the file and answer how it went.
    const QByteArray answer = data.data(QLatin1String(format));
    if (answer == "S")
        return {name};
    if (answer == "F" && writeFetchedData(data, path))
        return {name};
    logLine("The source of the drop could not save %s (answer \"%s\")", qPrintable(name), answer.constData());
    return {};
}

} // namespace DirectSave
