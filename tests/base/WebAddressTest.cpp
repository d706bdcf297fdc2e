#include "base/WebAddress.h"

#include <QTest>

using namespace orvella;
using namespace Qt::Literals::StringLiterals;

class WebAddressTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void aWebAddressIsGivenBackAsItWillBeOpened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("opened");

        const auto row = [](const QString& text, const char* opened) {
            QTest::newRow(opened) << text << QByteArray(opened);
        };
        row(u"https://example.com"_s, "https://example.com");
        row(u"http://example.com/"_s, "http://example.com/");
        row(u"HTTPS://EXAMPLE.com/Path"_s, "https://example.com/Path");
        row(u"https://example.com:8443/a?b=c&d=%20e#f"_s, "https://example.com:8443/a?b=c&d=%20e#f");
        row(u"https://example.com:65535/"_s, "https://example.com:65535/");
        row(u"http://localhost:8787/ads/click?id=1"_s, "http://localhost:8787/ads/click?id=1");
        row(u"http://127.0.0.1:8787/"_s, "http://127.0.0.1:8787/");
        row(u"http://[::1]:8787/x"_s, "http://[::1]:8787/x");
        row(u"https://a_b.example.com./"_s, "https://a_b.example.com./");
        row(u"https://example.com?q"_s, "https://example.com?q");
        row(u"https://example.com/a@b:c//d"_s, "https://example.com/a@b:c//d");
        row(u"https://example.com/?to=http://other.example/@x"_s, "https://example.com/?to=http://other.example/@x");
        row(u"https://example.com/\u00e4?\u00f6"_s, "https://example.com/%C3%A4?%C3%B6");
        row(u"https://example.com/\u202egnp"_s, "https://example.com/%E2%80%AEgnp");
        row(u"https://b\u00fccher.example/"_s, "https://xn--bcher-kva.example/");
        // The first letter is Cyrillic: browsers see the ASCII form and judge it themselves.
        row(u"https://\u0430pple.com/"_s, "https://xn--pple-43d.com/");
        row(u"https://1e100.net/"_s, "https://1e100.net/");
    }

    void aWebAddressIsGivenBackAsItWillBeOpened()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, opened);

        const auto address = webAddress(text);

        QVERIFY(address);
        QCOMPARE(address->toEncoded(), opened);
        QCOMPARE(webAddress(QString::fromLatin1(opened)), address);
    }

    void whateverIsNoWebAddressIsRefused_data()
    {
        QTest::addColumn<QString>("text");

        for (const auto* const text : {"", " ", "example.com", "/path", "//example.com/", "?q", "#f", "http",
                 "http:", "http:/", "http://", "http:///x", "https:///example.com", "http:foo", "http:/example.com/",
                 "http:example.com", "https://?q", "https://#f", "https://:80/", "http:\\\\example.com",
                 "http://example.com\\@other.example/", "http://exa\\mple.com/", "https://example.com/a\\b",
                 "ftp://example.com/", "file:///etc/passwd", "file://example.com/x", "javascript:alert(1)",
                 "javascript://example.com/%0aalert(1)", "data:text/html,x", "mailto:a@example.com", "tel:1",
                 "ws://example.com/", "view-source:http://a/", "httpx://example.com/", "xhttp://example.com/",
                 "http+unix://example.com/", " http://example.com/", "http://example.com/ ", "http://example.com/a b",
                 "http://exam ple.com/", "http://example.com/\n", "ht\ntp://example.com/", "http://example.com/\t",
                 "http://example.com/\x7f", "http://example.com\r\nX: y", "http://user@example.com/",
                 "http://user:pass@example.com/", "http://example.com@other.example/", "http://@example.com/",
                 "http://a@b@c/", "http://example.com%40other.example/", "http://ex%61mple.com/",
                 "http://example.com%00.other.example/", "http://%00/", "http://example.com:port/",
                 "http://example.com:65536/", "http://example.com:18446744073709551697/", "http://example.com:-1/",
                 "http://example.com:80:80/", "http://[::1/", "http://::1/", "http://[]/", "http://[v1.a]/",
                 "http://[fe80::1%25eth0]/", "http://[::1]x/", "http://a..b/", "http://./", "http://-a.com/",
                 "http://256.1.1.1/", "http://1.2.3.4.5/", "http://1.2.3.08/", "http://0x/", "http://a.0x1f/",
                 "http://999999999999/", "http://example.com/<x>", "http://example.com/\"x\"", "http://example.com/{x}",
                 "http://example.com/%", "http://example.com/%zz", "http://example.com/a|b", "http://exa<mple.com/",
                 "http://exa;mple.com/", "http://a,b/", "-http://example.com/", "--version", "http://xn--/"})
            QTest::addRow("%s", text) << QString::fromUtf8(text);
        QTest::newRow("a zero character in the path") << u"http://example.com/\0x"_s;
        QTest::newRow("a zero character in the host") << u"http://example.com\0.other.example/"_s;
        QTest::newRow("a second control set") << u"http://example.com/\u0085"_s;
        QTest::newRow("a no-break space") << u"http://example.com/\u00a0"_s;
        QTest::newRow("a line separator") << u"http://example.com/\u2028"_s;
        QTest::newRow("a lone surrogate") << u"http://example.com/"_s + QChar(0xd800);
        QTest::newRow("an invisible space in the host") << u"http://exa\u200bmple.com/"_s;
        QTest::newRow("an invisible joiner in the host") << u"http://exa\u200dmple.com/"_s;
        QTest::newRow("a soft hyphen in the host") << u"http://exa\u00admple.com/"_s;
        QTest::newRow("a turned direction in the host") << u"http://\u202emoc.elpmaxe/"_s;
        QTest::newRow("a wide slash in the host") << u"http://example.com\uff0fother.example/"_s;
        QTest::newRow("a wide at sign in the host") << u"http://example.com\uff20other.example/"_s;
        QTest::newRow("a wide percent sign in the host") << u"http://\uff05\uff14\uff11.com/"_s;
        QTest::newRow("account of") << u"http://example.com\u2100.other.example/"_s;
        QTest::newRow("a byte order mark in front") << u"\ufeffhttp://example.com/"_s;
    }

    void whateverIsNoWebAddressIsRefused()
    {
        QFETCH(QString, text);

        QCOMPARE(webAddress(text), std::nullopt);
    }

    void aShortenedIpv4AddressIsWrittenOut()
    {
        QCOMPARE(webAddress(u"http://127.1/"_s)->toEncoded(), "http://127.0.0.1/");
        QCOMPARE(webAddress(u"http://0x7f000001/"_s)->toEncoded(), "http://127.0.0.1/");
    }

    void aMegabyteIsJudgedInTime()
    {
        QVERIFY(webAddress(u"https://example.com/"_s + QString(1 << 20, u'a')));
        QVERIFY(!webAddress(u"https://"_s + QString(1 << 20, u':')));
        QVERIFY(!webAddress(u"https://["_s + QString(1 << 20, u':') + u']'));
    }
};

QTEST_GUILESS_MAIN(WebAddressTest)

#include "WebAddressTest.moc"
