/*
 * Installs up to two translators for a locale, the program's own and Qt's, and looks up the
 * program's texts through them. Each install first removes the previous pair, so calling it again
 * switches the language. The two catalogues load independently, so one may be missing while the
 * other works. Lookups go through QCoreApplication at the time of the call, so a text fetched
 * earlier keeps its old language.
 */
#include "desktop/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace zandrel::gui {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP calls below: a lookup under another
// context finds nothing and shows the English.
constexpr char kContext[] = "Zandrel";

// Does nothing on null, so it suits a first install and a catalogue that was not found. Otherwise
// the application lets go of the translator before it is destroyed.
void drop(std::unique_ptr<QTranslator>& translator) {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

// A translator of the given catalogue for the locale's languages, installed;
// none where no catalogue matches.
std::unique_ptr<QTranslator> installCatalogue(const QLocale& locale, const QString& catalogue, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // Tries the locale's languages from the specific to the general: for de_AT, zandrel_de_AT
    // comes before zandrel_de. On failure the translator is destroyed without having been
    // installed.
    if (!translator->load(locale, catalogue, QStringLiteral("_"), folder)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace

Translations::Translations() = default;

Translations::~Translations() {
    drop(own_);
    drop(qt_);
}

void Translations::install(const QLocale& locale) {
    drop(own_);
    drop(qt_);
    const QStringList languages = locale.uiLanguages();
    const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
    // The source texts are English already. Without this return, a user whose languages are
    // English and then German would get the German catalogue, because load goes on to later
    // languages when the first has none.
    if (first.language() == QLocale::English || first.language() == QLocale::C) return;
    own_ = installCatalogue(locale, QStringLiteral("zandrel"), QStringLiteral(":/i18n"));
    qt_ = installCatalogue(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// Returns the English text itself when no installed catalogue has an entry for it.
QString translated(const char* english) { return QCoreApplication::translate(kContext, english); }

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged; the lookup
// happens in translated at each call.
QString shownMessage(Message message) {
    // `//~ message NAME` marks the catalogue entry whose Japanese text is
    // also the batch driver's (engine/messages.h).
    switch (message) {
        case Message::Overflow:
            //~ message Overflow
            return translated(QT_TRANSLATE_NOOP("Zandrel", "The value is too large."));
        case Message::PercentOverflow:
            //~ message PercentOverflow
            return translated(QT_TRANSLATE_NOOP("Zandrel", "The percent result is too large."));
        case Message::DivisionByZero:
            //~ message DivisionByZero
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot divide by zero."));
        case Message::QuitQuestion:
            //~ message QuitQuestion
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Quit Zandrel?"));
        case Message::HistoryFolderRefuses:
            //~ message HistoryFolderRefuses
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the folder may not be written."));
        case Message::HistoryDiskFull:
            //~ message HistoryDiskFull
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the disk is full."));
        case Message::HistoryNotAFile:
            //~ message HistoryNotAFile
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: that name is not a file."));
        case Message::HistoryNotWritten:
            //~ message HistoryNotWritten
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the file could not be written."));
        case Message::KeptHistoryNotRead:
            //~ message KeptHistoryNotRead
            return translated(QT_TRANSLATE_NOOP("Zandrel",
                                                "The kept history could not be read. It was set aside, with .unreadable "
                                                "added to its name, and the history starts empty."));
        case Message::KeptHistoryNotStored:
            //~ message KeptHistoryNotStored
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot keep the history: its file could not be written."));
    }
    // Reached only by a value outside the cases above, which gives a null string.
    return {};
}

}  // namespace zandrel::gui
