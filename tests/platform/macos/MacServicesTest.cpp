#include "signals/AppSignalClassifier.h"
#include "support/FakeMac.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>

using namespace orvella;
using namespace Qt::Literals::StringLiterals;

/// The small services, each of which hands on what the frameworks say.
class MacServicesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyRegularApplicationsCount()
    {
        FakeMac mac;
        mac.workspace.running = {
            {0, "com.apple.dt.Xcode", "Xcode"},
            {1, "com.figma.agent", "Figma Agent"},
            {2, "com.docker.helper", "Docker"},
            {0, {}, {}},
        };

        const auto found = AppSignalClassifier::currentCategories(mac.applications);

        QCOMPARE(found.keys, QStringList {u"developer_tools"_s});
        QCOMPARE(found.rawAppCount, 2);
    }

    void aNameIsInTheViewersLanguage()
    {
        FakeMac mac;
        mac.workspace.running = {{0, "com.example.notes", "Notizbücher"}};

        const auto found = mac.applications.list();

        QCOMPARE(found.front().identifier, u"com.example.notes"_s);
        QCOMPARE(found.front().name, u"Notizbücher"_s);
    }

    void onlyWebAddressesAreOpened()
    {
        FakeMac mac;

        QVERIFY(mac.browser.open(QUrl(u"https://brightleaf.test/ä?x=1"_s)));
        QVERIFY(!mac.browser.open(QUrl(u"file:///etc/passwd"_s)));

        QCOMPARE(mac.workspace.opened, std::vector<std::string> {"https://brightleaf.test/%C3%A4?x=1"});
    }

    void theWorkspaceMayRefuseToOpenAPage()
    {
        FakeMac mac;
        mac.workspace.opens = false;

        QVERIFY(!mac.browser.open(QUrl(u"https://brightleaf.test/"_s)));
    }

    void theComputerAndTheBundleAreDescribed()
    {
        FakeMac mac;
        QCOMPARE(mac.device.name(), u"Anna's Mac"_s);
        QCOMPARE(mac.device.applicationVersion(), u"1.2.3"_s);

        mac.workspace.name.reset();
        mac.workspace.version.reset();
        QCOMPARE(mac.device.name(), std::nullopt);
        QCOMPARE(mac.device.applicationVersion(), std::nullopt);
    }

    void amountsAreTheSystemsBusiness()
    {
        FakeMac mac;
        QCOMPARE(mac.locale.usDollars(1234), u"US$12.34"_s);
        QCOMPARE(mac.locale.languageCode(), u"de"_s);

        mac.workspace.canFormat = false;
        mac.workspace.language = "fr";
        QCOMPARE(mac.locale.usDollars(1234), u"$12.34"_s);
        QCOMPARE(mac.locale.languageCode(), u"fr"_s);
    }

    void aLoginItemThatIsRefusedHasTheSystemsWords()
    {
        FakeMac mac;
        mac.cocoaLoginItem.failure = "Operation not permitted";

        const auto outcome = mac.loginItem.registerItem();

        QVERIFY(!outcome);
        QCOMPARE(outcome.error(), (Failure {Failure::Kind::refused, u"Operation not permitted"_s}));
    }

    void theLoginItemHasTheSystemsStatus_data()
    {
        QTest::addColumn<CocoaLoginItem::Status>("system");
        QTest::addColumn<LoginItem::Status>("expected");
        QTest::newRow("not registered") << CocoaLoginItem::Status::notRegistered << LoginItem::Status::notRegistered;
        QTest::newRow("enabled") << CocoaLoginItem::Status::enabled << LoginItem::Status::enabled;
        QTest::newRow("to be approved") << CocoaLoginItem::Status::requiresApproval
                                        << LoginItem::Status::requiresApproval;
        QTest::newRow("not found") << CocoaLoginItem::Status::notFound << LoginItem::Status::notFound;
    }

    void theLoginItemHasTheSystemsStatus()
    {
        QFETCH(const CocoaLoginItem::Status, system);
        QFETCH(const LoginItem::Status, expected);
        FakeMac mac;
        mac.cocoaLoginItem.current = system;

        QCOMPARE(mac.loginItem.status(), expected);
    }

    void theUpdateFrameworkIsStartedAndAsked()
    {
        FakeMac mac;

        mac.updater.start();
        mac.updater.checkForUpdates();

        QCOMPARE(mac.framework.starts, 1);
        QCOMPARE(mac.framework.checks, 1);
    }

    void whoeverOpensTheRunningApplicationReopensIt()
    {
        FakeMac mac;
        std::vector<Instance::Request> requests;
        QVERIFY(mac.instance.claim(Instance::Request::reopen));

        mac.instance.watch([&](Instance::Request request) { requests.push_back(request); });
        mac.cocoaApplication.reopened();

        QCOMPARE(requests, std::vector {Instance::Request::reopen});
    }

    void anotherProcessOfTheApplicationIsTheRunningOne()
    {
        FakeMac mac;
        const auto own = QCoreApplication::applicationPid();
        mac.workspace.running = {{1, "io.orvella.Orvella", "Orvella", own}, {0, "com.example.notes", "Notes", own + 1}};
        QVERIFY(!mac.instance.running().isThere);

        mac.workspace.running.push_back({1, "io.orvella.Orvella", "Orvella", own + 2});

        QVERIFY(mac.instance.running().isThere);
        QVERIFY(!mac.instance.running().report);
    }

    void aSecondProcessOfTheApplicationEnds()
    {
        FakeMac mac;
        mac.workspace.running = {{1, "io.orvella.Orvella", "Orvella", QCoreApplication::applicationPid() + 1}};
        MacInstance ofProfile(mac.cocoaApplication, mac.workspace, MacInstance::Scope::profile);

        QVERIFY(!mac.instance.claim(Instance::Request::showSettings));
        QVERIFY(ofProfile.claim(Instance::Request::showSettings));
        QVERIFY(!ofProfile.running().isThere);
    }

    void theLookFollowsTheAppearance()
    {
        FakeMac mac;
        int changes = 0;
        mac.look.watch([&] { ++changes; });
        QCOMPARE(mac.look.scheme(), DesktopLook::Scheme::light);

        mac.workspace.current = {.isDark = true, .isContrastIncreased = true, .isMotionReduced = true};
        QEvent event(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);

        QCOMPARE(changes, 1);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        QCOMPARE(changes, 1);
        QCOMPARE(mac.look.scheme(), DesktopLook::Scheme::dark);
        QVERIFY(mac.look.isHighContrast());
        QVERIFY(mac.look.isMotionReduced());
        QCOMPARE(mac.look.textScale(), 1);
    }

    void theLookFollowsTheDisplayOptionsOfAProgramThatIsNotInFront()
    {
        FakeMac mac;
        int changes = 0;
        mac.look.watch([&] { ++changes; });

        mac.workspace.current.isMotionReduced = true;
        mac.workspace.displayOptionsChanged();
        mac.workspace.displayOptionsChanged();

        QCOMPARE(changes, 1);
        QVERIFY(mac.look.isMotionReduced());
    }

    void theReportSaysWhetherThereIsAnUpdater()
    {
        FakeMac mac;
        const auto updater = [&] {
            for (const auto& fact : mac.report.facts()) {
                if (fact.name == u"updater"_s)
                    return fact.value;
            }
            return QString();
        };
        QCOMPARE(updater(), u"in the bundle"_s);

        mac.framework.isInBundle = false;

        QCOMPARE(updater(), u"not in the bundle"_s);
    }

    void theFirstUsableProxyCounts_data()
    {
        QTest::addColumn<QList<QNetworkProxy>>("found");
        QTest::addColumn<std::optional<QUrl>>("expected");
        const QNetworkProxy none(QNetworkProxy::NoProxy);
        const QNetworkProxy http(QNetworkProxy::HttpProxy, u"proxy.test"_s, 3128);
        const QNetworkProxy socks(QNetworkProxy::Socks5Proxy, u"proxy.test"_s, 1080, u"anna"_s, u"secret"_s);
        const QNetworkProxy files(QNetworkProxy::FtpCachingProxy, u"proxy.test"_s, 21);
        QTest::newRow("nothing") << QList<QNetworkProxy>() << std::optional<QUrl>();
        QTest::newRow("none") << QList {none, http} << std::optional(QUrl());
        QTest::newRow("HTTP") << QList {http, none} << std::optional(QUrl(u"http://proxy.test:3128"_s));
        QTest::newRow("SOCKS") << QList {files, socks}
                               << std::optional(QUrl(u"socks5h://anna:secret@proxy.test:1080"_s));
    }

    void theFirstUsableProxyCounts()
    {
        QFETCH(const QList<QNetworkProxy>, found);
        QFETCH(const std::optional<QUrl>, expected);

        QCOMPARE(MacProxies::firstUsable(found), expected);
    }
};

QTEST_GUILESS_MAIN(MacServicesTest)

#include "MacServicesTest.moc"
