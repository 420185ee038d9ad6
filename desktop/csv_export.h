// Save History as CSV: Qt's file dialog, and a file that is either written
// whole or left as it was.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>

#include "engine/session/ports.h"
#include "engine/tape/tape.h"

namespace zandrel::gui {

// Asks for a file with Qt's own file dialog (opened in the folder last used
// in this session); none when the user cancels.
std::optional<std::filesystem::path> chooseCsvFile(QWidget* parent);

// Asks for a file as chooseCsvFile does and writes the tape's CSV there
// (writeTapeCsv); a write that fails gives the message box that says why,
// through messages.
void saveHistoryAsCsv(QWidget* parent, MessagePort& messages, const Tape& tape);

}  // namespace zandrel::gui
