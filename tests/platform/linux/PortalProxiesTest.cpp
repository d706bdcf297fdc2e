#include "platform/linux/PortalProxies.h"

#include "support/FakeServices.h"
#include "support/RawAnswers.h"
#include "support/TransportCall.h"

#include <QElapsedTimer>
#include <QTest>

#include <future>

using namespace orvella;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const auto kPortal = u"org.freedesktop.portal.Desktop"_s;
const auto kLookup = u"/org/freedesktop/portal/desktop org.freedesktop.portal.ProxyResolver.Lookup"_s;
const QUrl kService(u"https://service.invalid/api?a=b"_s);

// Longer than any test runs.
constexpr auto kForever = 10min;

/// Asked in a thread of its own.
std::future<std::optional<QUrl>> wish(const PortalProxies& proxies, QUrl address = kService, std::stop_token stop = {})
{
    return std::async(std::launch::async, [&proxies, address, stop] { return proxies.wantedFor(QUrl(address), stop); });
}

} // namespace

class PortalProxiesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_services = std::make_unique<FakeServices>(); }

    void cleanup() { m_services.reset(); }

    void theFirstUsableAnswerIsTaken_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<std::optional<QUrl>>("wanted");
        const auto row = [](const char* name, const QStringList& answer, const char* wanted) {
            QTest::newRow(name) << answer
                                << (wanted == nullptr ? std::nullopt
                                                      : std::optional(QUrl(QString::fromLatin1(wanted))));
        };
        row("none", {u"direct://"_s}, "");
        row("none, in capitals", {u"DIRECT://"_s}, "");
        row("an empty list", {}, nullptr);
        row("an empty text", {QString()}, nullptr);
        row("http", {u"http://proxy.inside:3128"_s}, "http://proxy.inside:3128");
        row("https", {u"https://proxy.inside:3129"_s}, "https://proxy.inside:3129");
        row("socks4", {u"socks4://proxy.inside:9"_s}, "socks4://proxy.inside:9");
        row("socks4a", {u"socks4a://proxy.inside:9"_s}, "socks4a://proxy.inside:9");
        row("socks5", {u"socks5://proxy.inside:9"_s}, "socks5://proxy.inside:9");
        row("socks5h", {u"socks5h://proxy.inside:9"_s}, "socks5h://proxy.inside:9");
        row("socks of no version", {u"socks://proxy.inside:9"_s}, "socks5h://proxy.inside:9");
        row("in capitals", {u"SOCKS5://proxy.inside:9"_s}, "socks5://proxy.inside:9");
        row("an address of IPv6", {u"http://[fd00::1]:3128"_s}, "http://[fd00::1]:3128");
        row("a slash at the end", {u"http://proxy.inside:3128/"_s}, "http://proxy.inside:3128");
        row("the usual port", {u"http://proxy.inside"_s}, "http://proxy.inside:80");
        row("https, the usual port", {u"https://proxy.inside"_s}, "https://proxy.inside:443");
        row("socks, the usual port", {u"socks://proxy.inside"_s}, "socks5h://proxy.inside:1080");
        row("with a password", {u"http://anna:a%40b@proxy.inside:3128"_s}, "http://anna:a%40b@proxy.inside:3128");
        row("several", {u"http://one.inside:1"_s, u"http://two.inside:2"_s, u"direct://"_s}, "http://one.inside:1");
        row("a kind that does not exist before one that does", {u"quic://one.inside:1"_s, u"socks5://two.inside:2"_s},
            "socks5://two.inside:2");
        row("an unusable one before none", {u"quic://one.inside:1"_s, u"direct://"_s}, "");
        row("no host", {u"http://"_s, u"http://:3128"_s}, nullptr);
        row("no kind", {u"proxy.inside:3128"_s}, nullptr);
        row("no port that there is", {u"http://proxy.inside:99999"_s}, nullptr);
        row("no address", {u"http://proxy inside\n"_s}, nullptr);
    }

    void theFirstUsableAnswerIsTaken()
    {
        QFETCH(const QStringList, answer);
        QFETCH(const std::optional<QUrl>, wanted);
        m_services->answer(kPortal, kLookup, answer);
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);

        QCOMPARE(wish(proxies).get(), wanted);
        QCOMPARE(proxies.wantedFor(kService), wanted);
    }

    void itLearnsOnlyOfTheServer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("asked");
        QTest::newRow("a plain one") << u"https://service.invalid"_s << u"https://service.invalid/"_s;
        QTest::newRow("with a port") << u"http://service.invalid:8080/x"_s << u"http://service.invalid:8080/"_s;
        QTest::newRow("with everything") << u"https://anna:secret@service.invalid/a/b?token=c#d"_s
                                         << u"https://service.invalid/"_s;
        QTest::newRow("of IPv6") << u"https://[2001:db8::1]/x"_s << u"https://[2001:db8::1]/"_s;
        QTest::newRow("in another script") << u"https://bücher.invalid/x"_s << u"https://xn--bcher-kva.invalid/"_s;
    }

    void itLearnsOnlyOfTheServer()
    {
        QFETCH(const QString, address);
        QFETCH(const QString, asked);
        m_services->answer(kPortal, kLookup, QStringList {u"direct://"_s});
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);

        QCOMPARE(wish(proxies, QUrl(address)).get(), QUrl());

        QCOMPARE(m_services->questions(), QStringList {kLookup + u'(' + asked + u')'});
    }

    void eachQuestionIsAskedAfresh()
    {
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);
        m_services->answer(kPortal, kLookup, QStringList {u"http://one.inside:1"_s});
        QCOMPARE(wish(proxies).get(), QUrl(u"http://one.inside:1"_s));

        m_services->answer(kPortal, kLookup, QStringList {u"direct://"_s});

        QCOMPARE(wish(proxies).get(), QUrl());
    }

    void severalMayAskAtOnce()
    {
        m_services->answer(kPortal, kLookup, QStringList {u"http://one.inside:1"_s});
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);
        std::vector<std::future<std::optional<QUrl>>> wishes;
        for (int i = 0; i < 16; ++i)
            wishes.push_back(wish(proxies));

        for (auto& each : wishes)
            QCOMPARE(each.get(), QUrl(u"http://one.inside:1"_s));
    }

    void anErrorSaysNothing()
    {
        m_services->refuse(kPortal, kLookup);
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);

        QCOMPARE(wish(proxies).get(), std::nullopt);
    }

    void anAnswerOfAnotherKindSaysNothing()
    {
        m_services->answer(kPortal, kLookup, u"http://proxy.inside:3128"_s);
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);

        QCOMPARE(wish(proxies).get(), std::nullopt);
        QCOMPARE(proxies.wantedFor(kService), std::nullopt);
    }

    void aSilentPortalCostsItsPatienceAndTheRequestGoesOut()
    {
        m_services->keepSilent(kPortal, kLookup);
        const PortalProxies proxies(QDBusConnection::sessionBus());
        const RawServer server(answer::reply(200, "direct"));
        // To connect there is to connect to the loopback, but it is not an address of it.
        auto address = server.url();
        address.setHost(u"0.0.0.0"_s);
        QElapsedTimer time;
        time.start();

        const auto reply = ask(aGet(address), {.proxies = proxies});

        QVERIFY(reply);
        QCOMPARE(reply->body, "direct");
        QCOMPARE(m_services->questions().size(), 1);
        QVERIFY(time.elapsed() >= 900);
        QVERIFY(time.elapsed() < 5000);
    }

    void aRequestGoesThroughTheProxyThatThePortalNames()
    {
        const RawServer proxy(answer::reply(200, "from the proxy"));
        m_services->answer(kPortal, kLookup, QStringList {proxy.url().toString()});
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);

        const auto reply = ask(aGet(QUrl(u"http://service.invalid/api"_s)), {.proxies = proxies});

        QVERIFY(reply);
        QCOMPARE(reply->body, "from the proxy");
        QCOMPARE(proxy.requests().at(0).firstLine(), "GET http://service.invalid/api HTTP/1.1");
    }

    void aStopEndsTheWait()
    {
        m_services->keepSilent(kPortal, kLookup);
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);
        std::stop_source stop;
        auto asked = wish(proxies, kService, stop.get_token());
        QTRY_COMPARE(m_services->questions().size(), 1);
        QCOMPARE(asked.wait_for(50ms), std::future_status::timeout);

        stop.request_stop();

        QCOMPARE(asked.wait_for(10s), std::future_status::ready);
        QCOMPARE(asked.get(), std::nullopt);
    }

    void whoHasStoppedAsksNobody()
    {
        m_services->answer(kPortal, kLookup, QStringList {u"direct://"_s});
        const PortalProxies proxies(QDBusConnection::sessionBus(), kForever);
        std::stop_source stop;
        stop.request_stop();

        QCOMPARE(wish(proxies, kService, stop.get_token()).get(), std::nullopt);
        QVERIFY(m_services->questions().isEmpty());
    }

private:
    std::unique_ptr<FakeServices> m_services;
};

QTEST_GUILESS_MAIN(PortalProxiesTest)

#include "PortalProxiesTest.moc"
