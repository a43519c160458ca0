#include "UtilsTextFiles.h"

#include "Log.h"
#include "UtilsWorkFiles.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringDecoder>

namespace Utils {

bool createTXTfileFromString(const QString& text)
{
    QSaveFile file(pathToTempDroppedStr());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        logLine("error createingTXTFileFromSTR > %s", qPrintable(file.errorString()));
        return false;
    }
    return true;
}

void copyTXTfileContentsToClipboardFromPath(const QString& path)
{
    QFile file(path);
    // An unreadable file leaves the clipboard as it was rather than emptying it.
    if (!file.open(QIODevice::ReadOnly)) {
        logLine("cannot read text file %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    const auto marked = QStringConverter::encodingForData(bytes);
    // Stateless: a sequence cut off at the end counts as an error, not as text still to come.
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QGuiApplication::clipboard()->setText(text);
}

} // namespace Utils
