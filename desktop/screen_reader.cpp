/*
 * Makes one blocking D-Bus property read and treats every failure on the way as no screen reader.
 */
#include "desktop/screen_reader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace zandrel::gui {

bool screenReaderEnabledOnBus() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // A desktop without the accessibility bus running is not made to start it.
    get.setAutoStartService(false);
    // Start-up waits here for at most 500 ms; a timeout comes back as an error message, which the
    // next check turns into false.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // Properties.Get wraps its result in a variant, hence the two steps; a reply of another type
    // ends as false.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

}  // namespace zandrel::gui
