#include "desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include "desktop/main_window.h"

namespace zandrel::gui {

namespace {

const char kDisplayName[] = "zandrelDisplay";  // object name of the display's background
const char kLastReading[] = "zandrelLastReading";
const char kLastName[] = "zandrelLastName";

// A mode key's caption names the mode it leads to after its arrow.
QString modeKeyName(const QString& caption) {
    qsizetype arrow = caption.indexOf(u'>');
    if (arrow < 0) arrow = caption.indexOf(u'→');
    const QString target = arrow < 0 ? caption : caption.mid(arrow + 1);
    if (target == u"Unit") return QStringLiteral("Switch to unit entry");
    if (target == u"Auto") return QStringLiteral("Switch to automatic entry");
    if (target == u"S") return QStringLiteral("Switch to seconds");
    if (target == u"HMS") return QStringLiteral("Switch to hours, minutes and seconds");
    return caption;
}

// The key as a push button: its name, its enabled state and its face, and
// a press that takes the same path as a mouse click.
class KeyAccessible final : public QAccessibleWidget {
public:
    explicit KeyAccessible(KeyFaceWidget* key) : QAccessibleWidget(key, QAccessible::Button) {}

    KeyFaceWidget* key() const { return static_cast<KeyFaceWidget*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return spokenKeyName(key()->id(), key()->caption());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;  // the keyboard's focus stays on the entry target
        const Face face = key()->shownFace();
        s.pressed = face == Face::Pressed || face == Face::WidePressed;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        KeyFaceWidget* k = key();
        if (!k->isEnabled()) return;  // as a click: a disabled key takes no press
        const KeyId id = k->id();
        if (k->pressed) k->pressed(id);
        if (k->released) k->released(id);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The display: one text, read from the labels lying on it.
class DisplayAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    DisplayAccessible(QWidget* back, MainWindow* window)
        : QAccessibleWidget(back, QAccessible::StaticText), window_(window) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: return QStringLiteral("Display");
            case QAccessible::Value:
            case QAccessible::Description: return reading();
            default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The text interface, over the reading.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString r = reading();
        start = qBound(0, start, int(r.size()));
        end = end < 0 ? int(r.size()) : qBound(start, end, int(r.size()));
        return r.mid(start, end - start);
    }
    int characterCount() const override { return int(reading().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    QString reading() const { return window_ ? displayReading(*window_) : QString(); }
    MainWindow* window_;
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    if (auto* key = dynamic_cast<KeyFaceWidget*>(object)) return new KeyAccessible(key);
    if (object && object->objectName() == QLatin1String(kDisplayName)) {
        auto* back = static_cast<QWidget*>(object);
        return new DisplayAccessible(back, dynamic_cast<MainWindow*>(back->window()));
    }
    return nullptr;
}

// A value as it is shown, without the padding of its fixed places: runs of
// blanks become one, no blank next to a unit mark, and no mark of an
// empty leading field ("     °  ’    0”" reads "0”").
QString readValue(const QString& shown) {
    QString s = shown.simplified();
    static const QString kMarks = QStringLiteral("°’”");
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u' ') {
            const bool nearMark = (i > 0 && kMarks.contains(s[i - 1])) || (i + 1 < s.size() && kMarks.contains(s[i + 1]));
            if (nearMark) continue;
        }
        out += c;
    }
    while (!out.isEmpty() && (out.front() == u'°' || out.front() == u'’')) out.remove(0, 1);
    return out;
}

void postIfChanged(QObject* object, const char* property, const QString& now, QAccessible::Event kind) {
    const QVariant before = object->property(property);
    if (before.isValid() && before.toString() == now) return;
    object->setProperty(property, now);
    if (!before.isValid() || !QAccessible::isActive()) return;
    if (kind == QAccessible::TextUpdated) {
        QAccessibleTextUpdateEvent event(object, 0, before.toString(), now);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(object, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    } else {
        QAccessibleEvent event(object, kind);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

QString spokenKeyName(KeyId key, const QString& caption) {
    switch (key) {
        case KeyId::Add: return QStringLiteral("Add");
        case KeyId::Subtract: return QStringLiteral("Subtract");
        case KeyId::Multiply: return QStringLiteral("Multiply");
        case KeyId::Divide: return QStringLiteral("Divide");
        case KeyId::Root: return QStringLiteral("Square root");
        case KeyId::Percent: return QStringLiteral("Percent");
        case KeyId::ClearEntry: return QStringLiteral("Clear entry");
        case KeyId::ClearAll: return QStringLiteral("All clear");
        case KeyId::Hours: return QStringLiteral("Hours");
        case KeyId::Minutes: return QStringLiteral("Minutes");
        case KeyId::Seconds: return QStringLiteral("Seconds");
        case KeyId::Point: return QStringLiteral("Point");
        case KeyId::Equals: return QStringLiteral("Equals");
        case KeyId::AutoUnit:
        case KeyId::SecondsMode: return modeKeyName(caption);
        default: break;  // a digit
    }
    return QString::number(static_cast<int>(key));
}

void nameControls(MainWindow& window) {
    struct Name {
        FunctionKey key;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {FunctionKey::Off, "Off"},         {FunctionKey::Clip, "Copy"},   {FunctionKey::His, "History"},
        {FunctionKey::Time, "Clock"},      {FunctionKey::About, "About"}, {FunctionKey::Iconize, "Minimise"},
    };
    for (const Name& n : kNames) window.functionButton(n.key)->setAccessibleName(QString::fromLatin1(n.name));
    window.displayBack()->setObjectName(QLatin1String(kDisplayName));
    window.focusTarget()->setAccessibleName(QStringLiteral("Keyboard entry"));
}

QString displayReading(const MainWindow& window) {
    QStringList parts;
    for (const QLabel* label : {window.modeName(), window.operatorSymbol()}) {
        const QString t = label->text().trimmed();
        if (!t.isEmpty()) parts << t;
    }
    QString value = readValue(window.value()->text());
    if (window.sign()->text().trimmed() == u"-") value.prepend(u'-');
    if (!value.isEmpty()) parts << value;
    return parts.join(u' ');
}

void announceChanges(MainWindow& window) {
    postIfChanged(window.displayBack(), kLastReading, displayReading(window), QAccessible::TextUpdated);
    for (KeyId mode : {KeyId::AutoUnit, KeyId::SecondsMode}) {
        KeyFaceWidget* key = window.key(mode);
        postIfChanged(key, kLastName, spokenKeyName(mode, key->caption()), QAccessible::NameChanged);
    }
}

}  // namespace zandrel::gui
