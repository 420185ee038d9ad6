// What the GUI tests share: the application object, a settings file in a
// fresh folder per test, and a desktop whose message boxes the test answers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lifecycle/profile_file.h"
#include "lifecycle/qt_ports.h"

namespace zandrel::gui::testing {

// The offscreen platform says so each time a window is raised or given size
// hints; every other message goes where it went before.
inline QtMessageHandler& PreviousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (PreviousHandler()) PreviousHandler()(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
}

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = [] {
        PreviousHandler() = qInstallMessageHandler(QuietRaise);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A text as written in the examples: each · stands for one blank.
inline QString Shown(const char16_t* text) { return QString::fromUtf16(text).replace(u'·', u' '); }

// The settings file, with every write recorded as "KEY=value".
class RecordingSettings final : public SettingsPort {
public:
    explicit RecordingSettings(std::filesystem::path file) : file_(std::move(file)) {}
    Text Ini_Read(const Text& section, const Text& key) override { return file_.Ini_Read(section, key); }
    void Ini_Write(const Text& section, const Text& key, const Text& value) override {
        writes.push_back(ToUtf8(key) + "=" + ToUtf8(value));
        file_.Ini_Write(section, key, value);
    }
    std::vector<std::string> writes;

private:
    ProfileSettings file_;
};

struct Box {
    QString text;
    bool yesNo;
};

// One run of the program: a settings file in its own folder (written first
// when `ini` is given), the desktop started on it.
class Session {
public:
    explicit Session(std::optional<std::string> ini = std::nullopt) : settings(Prepare(ini)) {
        desk.answerBox = [this](const Text& message, bool yesNo) {
            boxes.push_back({QString::fromStdU16String(message), yesNo});
            return answerYes;
        };
        desk.now = [] { return DateTime{1997, 5, 28, 14, 3, 9}; };
        desk.Start();
        QCoreApplication::processEvents();
    }
    ~Session() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::string IniText() const {
        std::ifstream in(ini_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool IniExists() const { return std::filesystem::exists(ini_); }

    MainWindow& Main() { return desk.Main(); }
    QString Disp() { return Main().Disp()->text(); }
    QPoint KeyCentre(KeyId key) { return Main().Key(key)->geometry().center(); }

    // A real click through the window: the platform finds the widget.
    void Click(KeyId key, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Main().windowHandle(), button, {}, KeyCentre(key));
    }
    void Click(std::initializer_list<KeyId> keys) {
        for (KeyId k : keys) Click(k);
    }
    void ClickFunction(FunctionKey key, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* b = Main().Function(key);
        QTest::mouseClick(Main().windowHandle(), button, {}, b->geometry().center());
    }

    QTemporaryDir dir;
    std::filesystem::path ini_;
    RecordingSettings settings;
    Desktop desk{Build32(), settings};
    std::vector<Box> boxes;
    bool answerYes = false;

private:
    std::filesystem::path Prepare(const std::optional<std::string>& ini) {
        App();
        ini_ = std::filesystem::path(dir.path().toStdString()) / "zandrel32.INI";
        if (ini) std::ofstream(ini_, std::ios::binary) << *ini;
        return ini_;
    }
};

}  // namespace zandrel::gui::testing
