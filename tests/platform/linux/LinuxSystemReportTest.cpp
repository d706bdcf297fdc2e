#include "platform/linux/LinuxSystemReport.h"

#include "support/FakeServices.h"
#include "support/FakeTray.h"

#include <QDBusVariant>
#include <QTest>

using namespace orvella;
using namespace Qt::Literals::StringLiterals;

namespace {

const auto kWatcher = u"org.kde.StatusNotifierWatcher"_s;
const auto kHostQuestion = u"/StatusNotifierWatcher org.freedesktop.DBus.Properties.Get"_s;

using Variables = std::vector<std::pair<QString, QString>>;

QProcessEnvironment environmentOf(const Variables& variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    return environment;
}

QString factOf(const LinuxSystemReport& report, const QString& name)
{
    for (const auto& fact : report.facts()) {
        if (fact.name == name)
            return fact.value;
    }
    return u"(no fact)"_s;
}

QString fact(const QString& name, const Variables& variables)
{
    return factOf(LinuxSystemReport(environmentOf(variables), QDBusConnection::sessionBus()), name);
}

} // namespace

class LinuxSystemReportTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSystemIsNamedAsItNamesItself()
    {
        QVERIFY(!fact(u"system"_s, {}).isEmpty());
        QVERIFY(fact(u"system"_s, {}) != u"unknown"_s);
        QCOMPARE(fact(u"toolkit"_s, {}), u"Qt "_s + QString::fromLatin1(qVersion()));
    }

    void theDesktopIsWhatTheSessionSays_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("told");

        QTest::newRow("one") << u"XFCE"_s << u"XFCE"_s;
        QTest::newRow("a list") << u"ubuntu:GNOME"_s << u"ubuntu:GNOME"_s;
        QTest::newRow("none") << QString() << u"unknown"_s;
        QTest::newRow("lines and controls") << u"A\nB\x1b[0m"_s << u"A?B??0m"_s;
        QTest::newRow("other scripts") << u"Стол"_s << u"????"_s;
        QTest::newRow("too long") << QString(500, u'x') << QString(60, u'x');
    }

    void theDesktopIsWhatTheSessionSays()
    {
        QFETCH(const QString, variable);
        QFETCH(const QString, told);

        QCOMPARE(fact(u"desktop"_s, {{u"XDG_CURRENT_DESKTOP"_s, variable}}), told);
    }

    void theSessionIsNamedWithTheWayOfItsWindows()
    {
        QCOMPARE(fact(u"session"_s, {{u"XDG_SESSION_TYPE"_s, u"x11"_s}}), u"x11, shown through xcb"_s);
    }

    void ofProxiesOnlyTheKindIsTold_data()
    {
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("told");

        QTest::newRow("none") << Variables {} << u"none"_s;
        QTest::newRow("empty") << Variables {{u"https_proxy"_s, QString()}} << u"none"_s;
        QTest::newRow("a plain address") << Variables {{u"https_proxy"_s, u"proxy.inside:3128"_s}}
                                         << u"https_proxy (http)"_s;
        QTest::newRow("with a password") << Variables {{u"http_proxy"_s, u"http://anna:secret@proxy.inside"_s}}
                                         << u"http_proxy (http)"_s;
        QTest::newRow("another kind") << Variables {{u"all_proxy"_s, u"SOCKS5H://proxy.inside"_s}}
                                      << u"all_proxy (socks5h)"_s;
        QTest::newRow("no kind that there is")
            << Variables {{u"all_proxy"_s, u"anna:secret://x"_s}} << u"all_proxy (http)"_s;
        QTest::newRow("exceptions") << Variables {{u"HTTPS_PROXY"_s, u"https://p"_s}, {u"no_proxy"_s, u"inside"_s}}
                                    << u"HTTPS_PROXY (https), no_proxy"_s;
    }

    void ofProxiesOnlyTheKindIsTold()
    {
        QFETCH(const Variables, variables);
        QFETCH(const QString, told);

        QCOMPARE(fact(u"proxies"_s, variables), told);
    }

    void ofTheDesktopsProxyOnlyTheKindIsTold_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("told");

        QTest::newRow("a proxy") << QStringList {u"http://anna:secret@proxy.inside:3128"_s} << Variables {}
                                 << u"the desktop's (http)"_s;
        QTest::newRow("of no version") << QStringList {u"socks://proxy.inside:1080"_s} << Variables {}
                                       << u"the desktop's (socks5h)"_s;
        QTest::newRow("none") << QStringList {u"direct://"_s} << Variables {} << u"the desktop's (direct)"_s;
        QTest::newRow("no usable one") << QStringList {u"anna:secret"_s} << Variables {} << u"none"_s;
        QTest::newRow("beside the environment's")
            << QStringList {u"https://proxy.inside"_s} << Variables {{u"https_proxy"_s, u"http://p"_s}}
            << u"https_proxy (http), the desktop's (https)"_s;
    }

    void ofTheDesktopsProxyOnlyTheKindIsTold()
    {
        QFETCH(const QStringList, answer);
        QFETCH(const Variables, variables);
        QFETCH(const QString, told);
        FakeServices services;
        services.answer(u"org.freedesktop.portal.Desktop"_s,
            u"/org/freedesktop/portal/desktop org.freedesktop.portal.ProxyResolver.Lookup"_s, answer);

        QCOMPARE(fact(u"proxies"_s, variables), told);
    }

    void theStatusAreaIsWhoHostsItems()
    {
        QCOMPARE(fact(u"status area"_s, {}), u"none"_s);

        FakeTray tray;
        tray.start();
        QCOMPARE(fact(u"status area"_s, {}), u"XEmbed"_s);

        FakeServices services;
        services.answer(kWatcher, kHostQuestion, QVariant::fromValue(QDBusVariant(false)));
        QCOMPARE(fact(u"status area"_s, {}), u"XEmbed"_s);

        services.answer(kWatcher, kHostQuestion, QVariant::fromValue(QDBusVariant(true)));
        QCOMPARE(fact(u"status area"_s, {}), u"StatusNotifierItem"_s);
    }

    void withoutASessionBusTheStatusAreaSaysSo()
    {
        const LinuxSystemReport report({}, QDBusConnection(u"nowhere"_s));

        QCOMPARE(factOf(report, u"status area"_s), u"none; there is no session bus"_s);
    }

    void whetherTheUpdaterIsInstalledIsTold()
    {
        QCOMPARE(fact(u"updater"_s, {}), u"not installed"_s);

        const LinuxSystemReport report({}, QDBusConnection::sessionBus(), QCoreApplication::applicationFilePath());
        QCOMPARE(factOf(report, u"updater"_s), u"installed"_s);
    }

    void thePackagingIsTold()
    {
        QCOMPARE(fact(u"packaging"_s, {}), u"the system's"_s);
        QCOMPARE(fact(u"packaging"_s, {{u"APPIMAGE"_s, u"/home/x/o"_s}}), u"AppImage"_s);
        QCOMPARE(fact(u"packaging"_s, {{u"FLATPAK_ID"_s, u"io.orvella.Orvella"_s}}), u"Flatpak"_s);
    }
};

QTEST_MAIN(LinuxSystemReportTest)

#include "LinuxSystemReportTest.moc"
