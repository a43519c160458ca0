#pragma once
// Installed programs as the desktop knows them: their .desktop entries. A program's identifier is
// its entry's file name without ".desktop" ("org.gnome.Nautilus").

#include <QMap>
#include <QString>

namespace DesktopEntries {

// The keys of the file's [Desktop Entry] group (actions of the same file carry keys of their
// own); empty when the file cannot be read.
QMap<QString, QString> mainGroup(const QString& path);

// The identifier of the program whose entry is named `name`, or whose windows carry that class;
// empty when none is installed.
QString identifierForName(const QString& name);
// The identifier of the program that opens folders; empty when none is set.
QString fileManagerIdentifier();

} // namespace DesktopEntries
