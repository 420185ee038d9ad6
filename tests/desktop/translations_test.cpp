// The message boxes in the session's language: the program's texts in
// English, Japanese as the boxes have always spoken it, and Qt's own
// buttons from Qt's translations.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "desktop/translations.h"
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

struct Shown {
    QString text;
    QStringList buttons;  // without their mnemonic marks
};

// A test before this one may have ended a session (QCoreApplication::exit),
// after which every nested event loop (a menu's, a box's) returns at once;
// a run of the application's loop clears that.
void allowEventLoops() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs step, which opens one real message box, and reads the box; answers
// it with its last button (OK, or No for the question).
Shown readBox(const std::function<void()>& step) {
    allowEventLoops();
    Shown shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        shown.text = box->text();
        for (QAbstractButton* b : box->buttons()) shown.buttons << b->text().remove(u'&');
        std::sort(shown.buttons.begin(), shown.buttons.end());
        QMessageBox::StandardButton last = box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        box->button(last)->click();
    });
    poll.start();
    step();
    return shown;
}

struct LanguageCase {
    const char* locale;
    QString division, quit;
    QStringList quitButtons;  // sorted
};

TEST(TranslationsTest, MessageBoxesSpeakTheSessionsLanguage) {
    Session s;
    QtMessageBoxes qtBoxes;
    s.boxes.handTo = &qtBoxes;
    Translations translations;
    const LanguageCase cases[] = {
        {"C", "Cannot divide by zero.", "Quit Zandrel?", {"No", "Yes"}},
        {"en_US", "Cannot divide by zero.", "Quit Zandrel?", {"No", "Yes"}},
        // No translation of the program's own: English, under Qt's German buttons.
        {"de_DE", "Cannot divide by zero.", "Quit Zandrel?", {"Ja", "Nein"}},
        {"ja_JP", QString::fromStdU16String(kDivisionByZeroMessage), QString::fromStdU16String(kQuitQuestionMessage),
         {QStringLiteral("いいえ(N)"), QStringLiteral("はい(Y)")}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.locale);
        translations.install(QLocale(QString::fromLatin1(c.locale)));
        const Shown division = readBox([&] { s.click({Command::Digit1, Command::Divide, Command::Digit0, Command::Equals}); });
        EXPECT_EQ(division.text, c.division);
        EXPECT_EQ(division.buttons.size(), 1);
        const Shown quit = readBox([&] { s.clickFunction(Command::Quit); });
        EXPECT_EQ(quit.text, c.quit);
        EXPECT_EQ(quit.buttons, c.quitButtons);
        EXPECT_FALSE(s.desk.ended());  // answered No
        s.click(Command::ClearAll);
    }
}

TEST(TranslationsTest, EveryMessageHasItsJapaneseTextAndAnEnglishOne) {
    application();
    Translations translations;
    for (Message m : {Message::Overflow, Message::PercentOverflow, Message::DivisionByZero, Message::QuitQuestion}) {
        translations.install(QLocale(QStringLiteral("ja_JP")));
        EXPECT_EQ(shownMessage(m), QString::fromStdU16String(messageText(m)));
        translations.install(QLocale(QStringLiteral("en_GB")));
        const QString english = shownMessage(m);
        EXPECT_FALSE(english.isEmpty());
        for (QChar ch : english) EXPECT_LT(ch.unicode(), 0x80) << qPrintable(english);
    }
}

// The translations go with the object that installed them.
TEST(TranslationsTest, TheTranslationsGoWithTheirOwner) {
    application();
    {
        Translations japanese;
        japanese.install(QLocale(QStringLiteral("ja_JP")));
        EXPECT_EQ(shownMessage(Message::QuitQuestion), QString::fromStdU16String(kQuitQuestionMessage));
    }
    EXPECT_EQ(shownMessage(Message::QuitQuestion), QStringLiteral("Quit Zandrel?"));
}

}  // namespace
}  // namespace zandrel::gui::testing
