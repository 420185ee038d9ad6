// Save History as CSV: Qt's file dialog. The session writes the file.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>


namespace zandrel::gui {

// Asks for the file to save the History in with Qt's own file dialog,
// opened in `folder` (the folder of the last file saved in this session,
// which the chosen file's folder becomes); none when the user cancels.
std::optional<std::filesystem::path> chooseCsvFile(QWidget* parent, QString& folder);

}  // namespace zandrel::gui
