// The program's texts in the session's language: its own translations,
// built into the program, and Qt's for its buttons and the file dialog.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

#include "engine/messages.h"

namespace zandrel::gui {

// The translations installed in the application, taken out again when
// this goes (before the application does).
class Translations {
public:
    Translations();
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Installs the translations for the first language the locale asks
    // for, in place of those installed here before: the program's own and
    // Qt's own where they are installed. An English or C locale loads
    // nothing: the program's texts are English.
    void install(const QLocale& locale = QLocale::system());

private:
    std::unique_ptr<QTranslator> own_;
    std::unique_ptr<QTranslator> qt_;
};

// The program's text in the installed language, the English text itself
// where it has no translation. Write the text as
// translated(QT_TRANSLATE_NOOP("Zandrel", "...")) so that lupdate finds it.
QString translated(const char* english);

// The text of a message box as the window shows it.
QString shownMessage(Message message);

}  // namespace zandrel::gui
