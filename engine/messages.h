// Every message the calculator shows in a box.
#pragma once

#include <cstdint>

#include "engine/messages_ja.h"
#include "engine/text.h"

namespace zandrel {

// The boxes by kind: the window shows each in the session's language, the
// batch driver by its text below.
enum class Message : std::uint8_t {
    Overflow,         // an evaluation, a conversion or a unit entry beyond the largest duration
    PercentOverflow,  // a percent whose result does not fit the seconds display
    DivisionByZero,
    QuitQuestion,     // the quit key's question, answered Yes or No
    // Save History as CSV: the file was not written, and why; a file that
    // was there stays as it was.
    HistoryFolderRefuses,  // the folder takes no new file (permissions, a read-only file system)
    HistoryDiskFull,       // no space left, or the user's quota
    HistoryNotAFile,       // the name is a folder's or a device's
    HistoryNotWritten,     // any other failure of the system
    // Keep History: the file that keeps the tape could not be read at start
    // (it is set aside, the tape starts empty), or could not be written
    // (the old one stays).
    KeptHistoryNotRead,
    KeptHistoryNotStored,
};

// The text of a message as the calculator has always shown it: the Japanese
// one, from the Japanese catalogue (desktop/translations/zandrel_ja.ts, the
// entry marked `//~ message NAME` in desktop/translations.cpp), whatever the
// session's language.
inline const Text& messageText(Message message) {
    switch (message) {
        case Message::Overflow: return kOverflowMessage;
        case Message::PercentOverflow: return kPercentOverflowMessage;
        case Message::DivisionByZero: return kDivisionByZeroMessage;
        case Message::QuitQuestion: return kQuitQuestionMessage;
        case Message::HistoryFolderRefuses: return kHistoryFolderRefusesMessage;
        case Message::HistoryDiskFull: return kHistoryDiskFullMessage;
        case Message::HistoryNotAFile: return kHistoryNotAFileMessage;
        case Message::HistoryNotWritten: return kHistoryNotWrittenMessage;
        case Message::KeptHistoryNotRead: return kKeptHistoryNotReadMessage;
        case Message::KeptHistoryNotStored: return kKeptHistoryNotStoredMessage;
    }
    return kOverflowMessage;
}

}  // namespace zandrel
