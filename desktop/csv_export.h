// Save History as CSV: Qt's file dialog, and a file that is either written
// whole or left as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <string>

namespace zandrel::gui {

// Writes bytes to a new file beside path, then renames it over path: a
// refused or failed write (a folder that takes no new file, a full disk)
// leaves a file already there as it was. The reason when it fails, empty
// when the file is written.
QString writeReplacing(const QString& path, const QByteArray& bytes);

// Asks for a file with Qt's own file dialog (opened in the folder last used
// in this session) and writes the CSV text there; a write that fails gives
// a message box that names the file and the reason.
void saveHistoryAsCsv(QWidget* parent, const std::string& csv);

}  // namespace zandrel::gui
