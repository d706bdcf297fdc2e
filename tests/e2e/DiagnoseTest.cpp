#include "support/SandboxProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orvella;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPatienceMs = 30'000;

struct Printed {
    int exitCode = -1;
    QString output;
    QString errors;

    [[nodiscard]] bool has(const QString& line) const { return output.split(u'\n').contains(line); }
};

Printed diagnose(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& variables = {})
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVELLA_PROGRAM), QStringList {u"--diagnose"_s} + arguments);
    Printed printed;
    if (process.waitForFinished(kPatienceMs) && process.exitStatus() == QProcess::NormalExit)
        printed.exitCode = process.exitCode();
    printed.output = QString::fromUtf8(process.readAllStandardOutput());
    printed.errors = QString::fromUtf8(process.readAllStandardError());
    return printed;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The secrets that the program keeps in its profile, as they are.
QByteArrayList secretsIn(const QString& profile)
{
    static const QRegularExpression text(u"\"([A-Za-z0-9+/]+=*)\""_s);
    QByteArrayList secrets;
    const auto kept = QString::fromLatin1(contentOf(profile + u"/state/secrets.json"_s));
    for (auto texts = text.globalMatch(kept); texts.hasNext();) {
        const auto decoded = QByteArray::fromBase64(texts.next().captured(1).toLatin1());
        if (decoded.size() >= 16)
            secrets.append(decoded);
    }
    return secrets;
}

/// The name that the service has given the device, as it stands in the service's own files.
QString deviceIn(const QString& folder)
{
    static const QRegularExpression identifier(u"dev_[A-Za-z0-9_-]{22}"_s);
    const auto names = QDir(folder).entryList(QDir::Files);
    for (const auto& name : names) {
        const auto found = identifier.match(QString::fromLatin1(contentOf(folder + u'/' + name)));
        if (found.hasMatch())
            return found.captured();
    }
    return {};
}

} // namespace

/// The report that the program prints.
class DiagnoseTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void neitherADisplayNorABusIsNeeded()
    {
        const QTemporaryDir profile;
        const auto printed = diagnose({u"--profile"_s, profile.path()},
            {{u"DISPLAY"_s, {}}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}},
                {u"DBUS_SESSION_BUS_ADDRESS"_s, {}}, {u"XDG_RUNTIME_DIR"_s, profile.path()}});

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.has(u"running: no"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"an ad may open by itself: yes"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"keyring: has no token"_s), qUtf8Printable(printed.output));
    }

    void aDisplayThatLetsNobodyInIsNoObstacle()
    {
        const QTemporaryDir profile;
        const auto printed = diagnose({u"--profile"_s, profile.path()},
            {{u"DISPLAY"_s, u":9999"_s}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}}});

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.output.contains(u"shown through offscreen"_s), qUtf8Printable(printed.output));
    }

    void theRunningProgramTellsOfItselfAndNamesNobody()
    {
        const QTemporaryDir profile;
        const QTemporaryDir servicesOwn;
        SandboxProcess service(
            {u"--database"_s, servicesOwn.filePath(u"service.db"_s), u"--fault"_s, u"heartbeat=status:500"_s});
        QVERIFY(!service.address().isEmpty());
        const QStringList options {
            u"--profile"_s, profile.path(), u"--set"_s, u"apiBaseURL=\""_s + service.address() + u'"'};
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"all_proxy"_s, u"socks5h://anna:hidden@proxy.inside"_s);
        environment.insert(u"no_proxy"_s, u"127.0.0.1"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVELLA_PROGRAM), options);
        QTRY_VERIFY_WITH_TIMEOUT(diagnose(options).output.contains(u"error, 0 min ago"_s), kPatienceMs);

        const auto printed = diagnose(options);

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.has(u"running: yes"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"keyring: has the device's token"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"service: another one, by the setting apiBaseURL"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.output.contains(u"all_proxy (socks5h)"_s), qUtf8Printable(printed.output));
        const auto device = deviceIn(servicesOwn.path());
        const auto secrets = secretsIn(profile.path());
        QCOMPARE(secrets.size(), 1);
        QVERIFY(!printed.output.contains(QString::fromUtf8(secrets.constFirst())));
        for (const auto& name : {QSysInfo::machineHostName(), profile.path(), service.address(), u"anna"_s, u"hidden"_s,
                 u"proxy.inside"_s, QDir::homePath(), qEnvironmentVariable("USER", u"no user name"_s), device}) {
            QVERIFY(!name.isEmpty());
            const QRegularExpression asAWord(u"(?<!\\w)"_s + QRegularExpression::escape(name) + u"(?!\\w)"_s);
            QVERIFY2(!asAWord.match(printed.output).hasMatch(), qUtf8Printable(name));
        }

        program.terminate();
        QVERIFY(program.waitForFinished(kPatienceMs));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(DiagnoseTest)

#include "DiagnoseTest.moc"
