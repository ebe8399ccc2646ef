// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/SecretService.h"

#include "core/ops/FieldPick.h"
#include "core/ops/ProfileOps.h"
#include "core/session/Session.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <sodium.h>

// untranslated-begin: the names and error texts of the D-Bus protocol, read by client programs
namespace {
// Offers one group of the open vault to other programs over the D-Bus Secret Service protocol.
// Serve puts the object tree and the name on the bus; from then on handleMessage receives the
// calls and passes them on by interface and path to the handlers for the service, the collection,
// its items and their properties. A client opens a session first, and secrets travel in the form
// agreed there. Sessions and prompts live in two maps keyed by object path, and are dropped when
// their client leaves the bus. Unlocking is left to the host, which reports back through
// UnlockFinished.
const QString Root = QStringLiteral("/org/freedesktop/secrets");
const QString CollectionBase = QStringLiteral("/org/freedesktop/secrets/collection/");
const QString CollectionName = QStringLiteral("kestrova");
// A second path to the same collection: calls and item paths below it are accepted just like those
// under the collection's own name.
const QString AliasPath = QStringLiteral("/org/freedesktop/secrets/aliases/default");
const QString SessionBase = QStringLiteral("/org/freedesktop/secrets/session/");
const QString PromptBase = QStringLiteral("/org/freedesktop/secrets/prompt/");
// An object path on D-Bus cannot be empty, so the root path stands for "no object": no prompt is
// needed, or the alias is unknown.
const QString NoPrompt = QStringLiteral("/");

const QString ServiceIface = QStringLiteral("org.freedesktop.Secret.Service");
const QString CollectionIface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString ItemIface = QStringLiteral("org.freedesktop.Secret.Item");
const QString SessionIface = QStringLiteral("org.freedesktop.Secret.Session");
const QString PromptIface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString PropsIface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString IntrospectIface = QStringLiteral("org.freedesktop.DBus.Introspectable");

const QString ErrNoSession = QStringLiteral("org.freedesktop.Secret.Error.NoSession");
const QString ErrNoSuchObject = QStringLiteral("org.freedesktop.Secret.Error.NoSuchObject");
const QString ErrIsLocked = QStringLiteral("org.freedesktop.Secret.Error.IsLocked");
const QString ErrInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString ErrNotSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");
const QString ErrUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString ErrAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString ErrFailed = QStringLiteral("org.freedesktop.DBus.Error.Failed");

const QString AlgoPlain = QStringLiteral("plain");
const QString AlgoDh = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");

const QString ItemLabel = QStringLiteral("org.freedesktop.Secret.Item.Label");
const QString ItemAttributes = QStringLiteral("org.freedesktop.Secret.Item.Attributes");

// The secret struct (oayays) of the protocol.
struct TDbusSecret
{
    // Path of the session whose key and algorithm apply to Value.
    QDBusObjectPath Session;
    // The initialisation vector in an encrypted session; left empty when a plain session is
    // answered.
    QByteArray Parameters;
    // Ciphertext in an encrypted session, otherwise the UTF-8 bytes of the secret itself.
    QByteArray Value;
    QString ContentType;
};
} // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace is closed around it and opened again.
Q_DECLARE_METATYPE(TDbusSecret)

namespace {
using TSecretMap = QMap<QDBusObjectPath, TDbusSecret>;
} // namespace
// The alias is needed here: the comma in QMap's template arguments would split them into two macro
// arguments.
Q_DECLARE_METATYPE(TSecretMap)

QDBusArgument &operator<<(QDBusArgument &arg, const TDbusSecret &secret)
{
    arg.beginStructure();
    // The order of the fields is the wire format (oayays). It must stay the same here, in the
    // reading operator and in the signatures the handlers compare.
    arg << secret.Session << secret.Parameters << secret.Value << secret.ContentType;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TDbusSecret &secret)
{
    // Fields are read in the order in which the writing operator puts them; a swap of the two byte
    // arrays would go unnoticed, as both have the type ay.
    arg.beginStructure();
    arg >> secret.Session >> secret.Parameters >> secret.Value >> secret.ContentType;
    arg.endStructure();
    return arg;
}

namespace {
void RegisterTypes()
{
    // A static local is initialised once, on the first call, so further service objects do not
    // register the types again. Qt can marshal these types only after this has run.
    static const bool done = [] {
        qDBusRegisterMetaType<TDbusSecret>();
        qDBusRegisterMetaType<TSecretMap>();
        qDBusRegisterMetaType<TSecretAttributes>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        return true;
    }();
    (void)done;
}

// Overwrites the bytes before the buffer is let go, since clear() alone would leave them in freed
// memory. data() detaches first, so another QByteArray sharing the buffer keeps its contents.
void WipeBytes(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void WipeText(QString &text)
{
    // size() counts UTF-16 units, not bytes: a text of 10 units has 20 bytes to overwrite.
    if (!text.isEmpty())
        sodium_memzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

// Microseconds to seconds, for the Created and Modified properties.
quint64 Seconds(const TStamp &stamp)
{
    // The fraction is dropped: 1999 milliseconds give 1.
    return static_cast<quint64>(stamp.Millis() / 1000);
}

QVariant PathList(const QList<QDBusObjectPath> &paths)
{
    // The variant carries the registered list type, so even an empty list goes out as ao and the
    // client gets the signature it expects.
    return QVariant::fromValue(paths);
}
} // namespace

// Registers the D-Bus types and sets up the watcher, but puts nothing on the bus; that is left to
// Serve. The watcher starts with no names. OpenSession and NewPrompt add their callers, so that
// ClientGone runs when one of them leaves.
TSecretService::TSecretService(TSession &session, TSecretHost &host, QDBusConnection bus, QObject *parent)
    : QDBusVirtualObject(parent), m_session(session), m_host(host), m_bus(std::move(bus)),
      m_watcher(new QDBusServiceWatcher(this))
{
    RegisterTypes();
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TSecretService::ClientGone);
}

TSecretService::~TSecretService()
{
    Serve(false);
}

// Turns the service on or off and returns the state reached. Both directions may be repeated:
// turning on while serving changes nothing, and after Taken or NoBus another call tries again.
// Turning off ends the sessions and completes the waiting prompts as dismissed, so that no client
// goes on waiting for an answer.
TSecretService::TState TSecretService::Serve(bool on)
{
    if (!on) {
        if (m_state == TState::Serving) {
            m_bus.unregisterService(QString::fromLatin1(BusName));
            m_bus.unregisterObject(Root, QDBusConnection::UnregisterTree);
            m_registered = false;
            m_sessions.clear();
            // keys() returns a copy, which the loop needs because CompletePrompt removes the entry
            // from m_prompts.
            for (const QString &path : m_prompts.keys())
                CompletePrompt(path, true, QVariant::fromValue(QDBusVariant(PathList({}))));
            m_prompts.clear();
            for (const QString &owner : m_watcher->watchedServices())
                m_watcher->removeWatchedService(owner);
        }
        m_state = TState::Off;
        return m_state;
    }
    if (m_state == TState::Serving)
        return m_state;
    // interface() is null without a connection, and the name is requested through it below.
    if (!m_bus.isConnected() || !m_bus.interface())
        return m_state = TState::NoBus;
    // The objects are registered before the name, so a client that calls as soon as the name
    // appears already finds them. SubPath sends the calls for all paths below the root here too,
    // which lets items come and go without being registered one by one.
    if (!m_registered)
        m_registered = m_bus.registerVirtualObject(Root, this, QDBusConnection::SubPath);
    if (!m_registered)
        return m_state = TState::NoBus;
    // Never by force: a provider that owns the name keeps it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(QString::fromLatin1(BusName), QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return m_state = TState::Serving;
    // Without the name the object tree is of no use, so it is taken off again. Clearing the flag
    // makes the next attempt register it anew.
    m_bus.unregisterObject(Root, QDBusConnection::UnregisterTree);
    m_registered = false;
    // A valid reply other than success means that the name has an owner; an invalid one means that
    // the bus itself did not answer.
    return m_state = reply.isValid() ? TState::Taken : TState::NoBus;
}

bool TSecretService::IsLocked() const
{
    // There is no lock flag of its own: the collection is locked exactly when the session has no
    // file open. Code that reads the vault checks this first.
    return !m_session.HasFile();
}

QString TSecretService::CollectionPath() const
{
    return CollectionBase + CollectionName;
}

bool TSecretService::IsCollectionPath(const QString &path) const
{
    return path == CollectionPath() || path == AliasPath;
}

int32_t TSecretService::GroupId() const
{
    // 0 means that there is no group to serve. A locked vault gives 0 without being looked at.
    return IsLocked() ? 0 : ServedGroupId(m_session.Vault(), m_groupName);
}

QString TSecretService::ItemPath(qsizetype index) const
{
    // The name is made from the profile's UUID and not from its index, so a client can keep the
    // path while other profiles are added or deleted. The index must be valid and the vault open.
    return CollectionPath() + u'/' + ItemPathName(m_session.Vault().ProfileMeta(index).Record.Uuid);
}

// Turns an item path, under the collection or its alias, into the current index of the profile.
// The result is -1 for a path outside both, a name that yields no UUID, a locked vault, an unknown
// profile, or one outside the served group. The index holds only until the vault changes, so
// callers look it up afresh for each call.
qsizetype TSecretService::ItemIndexOf(const QString &path) const
{
    QString name;
    if (path.startsWith(CollectionPath() + u'/'))
        name = path.mid(CollectionPath().size() + 1);
    else if (path.startsWith(AliasPath + u'/'))
        name = path.mid(AliasPath.size() + 1);
    else
        return -1;
    const std::optional<TUuid> uuid = UuidOfItemPathName(name);
    if (!uuid || IsLocked())
        return -1;
    const qsizetype index = m_session.Vault().ProfileIndex(*uuid);
    // The test for 0 matters when no group is served: a profile whose own group is 0 would
    // otherwise pass the comparison.
    if (index < 0 || m_session.Cont().Account[index].GroupId != GroupId() || GroupId() == 0)
        return -1;
    return index;
}

QList<QDBusObjectPath> TSecretService::ItemPaths() const
{
    QList<QDBusObjectPath> out;
    if (IsLocked())
        return out;
    // Goes through the served group only, so profiles in other groups are not listed to clients.
    for (qsizetype index : ServedProfiles(m_session.Vault(), GroupId()))
        out.append(QDBusObjectPath(ItemPath(index)));
    return out;
}

QList<QDBusObjectPath> TSecretService::Search(const TSecretAttributes &query) const
{
    QList<QDBusObjectPath> out;
    if (IsLocked())
        return out;
    // Reading attributes asks the user nothing; the question comes in SecretFor, when a secret is
    // wanted. A locked vault finds nothing and is not an error.
    for (qsizetype index : ServedProfiles(m_session.Vault(), GroupId()))
        if (AttributesMatch(ProfileAttributes(m_session.Vault(), index), query))
            out.append(QDBusObjectPath(ItemPath(index)));
    return out;
}

void TSecretService::Reply(const QDBusMessage &message, const QVariantList &args)
{
    m_bus.send(message.createReply(args));
}

void TSecretService::Error(const QDBusMessage &message, const QString &name, const QString &text)
{
    m_bus.send(message.createErrorReply(name, text));
}

void TSecretService::Signal(const QString &path, const QString &iface, const QString &name, const QVariantList &args)
{
    // The signal names no receiver, so it reaches whichever clients listen for it.
    QDBusMessage signal = QDBusMessage::createSignal(path, iface, name);
    signal.setArguments(args);
    m_bus.send(signal);
}

// Sorts each incoming call by interface first and by path second. True means that the call has
// been dealt with here, error replies included; false hands it back to Qt. The order counts:
// properties are taken before the path is looked at, and an item is looked up only after the fixed
// paths have been ruled out.
bool TSecretService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    (void)connection;
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    const QString iface = message.interface();
    // Returning false lets Qt answer the introspection call itself, using the text from
    // introspect().
    if (iface == IntrospectIface)
        return false;
    if (iface == PropsIface) {
        PropertiesCall(message, path);
        return true;
    }
    if (path == Root) {
        ServiceCall(message);
        return true;
    }
    if (IsCollectionPath(path)) {
        CollectionCall(message);
        return true;
    }
    if (path.startsWith(SessionBase)) {
        auto it = m_sessions.find(path);
        // A session that belongs to another client gets the same answer as one that does not
        // exist.
        if (it == m_sessions.end() || it->second.Owner != message.service()) {
            Error(message, ErrNoSuchObject, QStringLiteral("No such session"));
            return true;
        }
        if (message.member() == u"Close") {
            m_sessions.erase(it);
            Reply(message, {});
        } else {
            Error(message, ErrUnknownMethod, message.member());
        }
        return true;
    }
    if (path.startsWith(PromptBase)) {
        auto it = m_prompts.find(path);
        if (it == m_prompts.end()) {
            Error(message, ErrNoSuchObject, QStringLiteral("No such prompt"));
            return true;
        }
        if (message.member() == u"Prompt") {
            // The reply goes out before the host is asked, so it comes ahead of the Completed
            // signal even if the unlock ends at once.
            Reply(message, {});
            // A second Prompt call on the same path is answered but does not ask the host again.
            if (!it->Started) {
                it->Started = true;
                m_host.RequestUnlock();
            }
        } else if (message.member() == u"Dismiss") {
            Reply(message, {});
            // The result is an empty list, as nothing was unlocked. The entry is gone after this,
            // so the iterator must not be used again.
            CompletePrompt(path, true, QVariant::fromValue(QDBusVariant(PathList({}))));
        } else {
            Error(message, ErrUnknownMethod, message.member());
        }
        return true;
    }
    const qsizetype index = ItemIndexOf(path);
    if (index >= 0) {
        ItemCall(message, index);
        return true;
    }
    if (path.startsWith(CollectionBase) || path.startsWith(AliasPath)) {
        // In a locked vault no item can be looked up, so the client is told about the lock and not
        // that the item is missing.
        Error(message, IsLocked() ? ErrIsLocked : ErrNoSuchObject, QStringLiteral("No such item"));
        return true;
    }
    Error(message, ErrNoSuchObject, QStringLiteral("No such object"));
    return true;
}

// Picks the method by name and, where arguments are read, by signature. The signature check is
// what makes the indexes into args valid and the casts fit, so a new branch that reads arguments
// needs one as well. A known name with the wrong signature ends as invalid arguments.
void TSecretService::ServiceCall(const QDBusMessage &message)
{
    const QString member = message.member();
    const QString sig = message.signature();
    const QVariantList args = message.arguments();
    if (member == u"OpenSession" && sig == u"sv") {
        OpenSession(message);
    } else if (member == u"SearchItems" && sig == u"a{ss}") {
        const TSecretAttributes query = qdbus_cast<TSecretAttributes>(args[0]);
        // The protocol wants two lists, unlocked and locked items. The second stays empty because
        // a locked vault is not searched.
        Reply(message, {PathList(Search(query)), PathList({})});
    } else if ((member == u"Unlock" || member == u"Lock") && sig == u"ao") {
        const auto paths = qdbus_cast<QList<QDBusObjectPath>>(args[0]);
        QList<QDBusObjectPath> done;
        bool wantsCollection = false;
        for (const QDBusObjectPath &path : paths) {
            // While locked, a path below the collection counts without a lookup, since the
            // profiles cannot be read. Paths that are not served here are passed over and do not
            // appear in the reply.
            if (IsCollectionPath(path.path()) || ItemIndexOf(path.path()) >= 0 ||
                (IsLocked() && path.path().startsWith(CollectionPath() + u'/')))
                wantsCollection = true;
            else
                continue;
            // Unlock reports a path as done only if the vault is open already; Lock reports each
            // path it recognises. With an open vault, Unlock for the collection and a foreign path
            // gives a list of one and no prompt. With a locked one the list is empty and a prompt
            // follows.
            if (member == u"Unlock" ? !IsLocked() : true)
                done.append(path);
        }
        if (member == u"Lock") {
            if (wantsCollection && !IsLocked())
                m_host.RequestLock();
            Reply(message, {PathList(done), QVariant::fromValue(QDBusObjectPath(NoPrompt))});
            return;
        }
        if (wantsCollection && IsLocked()) {
            // Nothing is asked yet: the client has to call Prompt on the returned path before the
            // host is told to unlock.
            Reply(message, {PathList(done), QVariant::fromValue(QDBusObjectPath(NewPrompt(message.service())))});
            return;
        }
        Reply(message, {PathList(done), QVariant::fromValue(QDBusObjectPath(NoPrompt))});
    } else if (member == u"GetSecrets" && sig == u"aoo") {
        const auto paths = qdbus_cast<QList<QDBusObjectPath>>(args[0]);
        const QString session = qvariant_cast<QDBusObjectPath>(args[1]).path();
        const auto found = m_sessions.find(session);
        // Checked before the loop, so a bad session is an error even when none of the paths leads
        // to an item and SecretFor would not be called.
        if (found == m_sessions.end() || found->second.Owner != message.service()) {
            Error(message, ErrNoSession, QStringLiteral("No such session"));
            return;
        }
        TSecretMap out;
        for (const QDBusObjectPath &path : paths) {
            const qsizetype index = ItemIndexOf(path.path());
            if (index < 0)
                continue;
            QVariant secret;
            // SecretFor has already sent the error, and a call gets one reply. A refusal for one
            // item therefore ends the whole call, whereas an unknown path is just left out.
            if (!SecretFor(message, index, session, secret))
                return;
            out.insert(path, qvariant_cast<TDbusSecret>(secret));
        }
        Reply(message, {QVariant::fromValue(out)});
        // Wiping has to wait until after Reply, which still needs the values.
        for (auto it = out.begin(); it != out.end(); ++it)
            WipeBytes(it->Value);
    } else if (member == u"ReadAlias" && sig == u"s") {
        // Only the name "default" leads to the collection; for any other alias the root path says
        // that there is none.
        const bool known = args[0].toString() == u"default";
        Reply(message, {QVariant::fromValue(QDBusObjectPath(known ? CollectionPath() : NoPrompt))});
    } else if (member == u"CreateCollection" || member == u"SetAlias") {
        Error(message, ErrNotSupported, QStringLiteral("The vault serves one collection"));
    } else {
        Error(message, ErrInvalidArgs, member);
    }
}

// Opens a session for the calling client and answers with its path. A plain session needs no key.
// For the Diffie-Hellman algorithm the client's public key comes in, the shared key is derived
// from it and kept in the session, and the public half made here goes back. The session is stored
// only once all checks are passed, so a failed call leaves nothing behind. ServiceCall has already
// checked that the arguments are sv.
void TSecretService::OpenSession(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    const QString algorithm = args[0].toString();
    const QVariant input = qvariant_cast<QDBusVariant>(args[1]).variant();
    TClientSession session;
    session.Owner = message.service();
    QVariant output;
    if (algorithm == AlgoPlain) {
        output = QString();
    } else if (algorithm == AlgoDh) {
        // The client chooses what the variant holds, so its type is tested before it is read as a
        // key; a byte array is the only type accepted.
        if (input.metaType() != QMetaType::fromType<QByteArray>()) {
            Error(message, ErrInvalidArgs, QStringLiteral("The input is not a public key"));
            return;
        }
        // Each session gets a key pair of its own, which is gone at the end of this block; the
        // session keeps just the derived key.
        const TDhKeyPair pair;
        std::optional<TLockedBytes> key = pair.SessionKey(input.toByteArray());
        if (!key) {
            Error(message, ErrInvalidArgs, QStringLiteral("The public key is not one of the group"));
            return;
        }
        session.Encrypted = true;
        session.Key = std::move(*key);
        output = pair.Public();
    } else {
        Error(message, ErrNotSupported, QStringLiteral("Unknown algorithm"));
        return;
    }
    // Sessions and prompts draw their numbers from one counter, which is raised before use.
    const QString path = SessionBase + QString::number(++m_nextId);
    m_sessions.emplace(path, std::move(session));
    // A client may open several sessions but is watched once; ClientGone then clears them all.
    if (!m_watcher->watchedServices().contains(message.service()))
        m_watcher->addWatchedService(message.service());
    Reply(message, {QVariant::fromValue(QDBusVariant(output)), QVariant::fromValue(QDBusObjectPath(path))});
}

// Reads one secret for a client and packs it the way its session asks. False means that the error
// reply has been sent and the caller must send nothing more. The host may ask the user on the way,
// and the vault can change meanwhile, so everything found before that question is looked up again
// after it.
bool TSecretService::SecretFor(const QDBusMessage &message, qsizetype index, const QString &sessionPath, QVariant &out)
{
    auto it = m_sessions.find(sessionPath);
    if (it == m_sessions.end() || it->second.Owner != message.service()) {
        Error(message, ErrNoSession, QStringLiteral("No such session"));
        return false;
    }
    // Taken before the question, while the index is still good. The UUID finds the profile again
    // afterwards: if one ahead of index 5 is deleted meanwhile, the same profile is found at 4.
    const QString label = m_session.Cont().Account[index].Caption;
    const TUuid uuid = m_session.Vault().ProfileMeta(index).Record.Uuid;
    if (!m_host.AllowRead(label)) {
        Error(message, ErrAccessDenied, QStringLiteral("The user refused"));
        return false;
    }
    // While the user was asked, the vault may have been locked, the profile
    // deleted or the client gone with its session.
    it = m_sessions.find(sessionPath);
    if (IsLocked() || it == m_sessions.end()) {
        Error(message, ErrIsLocked, QStringLiteral("The collection is locked"));
        return false;
    }
    index = m_session.Vault().ProfileIndex(uuid);
    if (index < 0) {
        Error(message, ErrNoSuchObject, QStringLiteral("No such item"));
        return false;
    }
    // The text and its UTF-8 form are both wiped as soon as the next form has been made from them.
    QString text = ProfileSecret(m_session.Vault(), index);
    QByteArray plain = text.toUtf8();
    WipeText(text);
    TDbusSecret secret;
    secret.Session = QDBusObjectPath(sessionPath);
    secret.ContentType = QStringLiteral("text/plain");
    if (it->second.Encrypted) {
        // A new vector for each secret, sent along in Parameters because the client cannot decrypt
        // without it.
        secret.Parameters = NewSessionIv();
        secret.Value = EncryptSessionSecret(it->second.Key, secret.Parameters,
                                            reinterpret_cast<const unsigned char *>(plain.constData()),
                                            static_cast<std::size_t>(plain.size()));
        WipeBytes(plain);
    } else {
        secret.Value = plain;
        WipeBytes(plain);
    }
    out = QVariant::fromValue(secret);
    return true;
}

// The way in, opposite to SecretFor: unpacks a secret sent by a client, decrypting it if its
// session is encrypted. An empty optional means that the error has been sent already. The received
// bytes are wiped on each way out.
std::optional<QString> TSecretService::SecretFrom(const QDBusMessage &message, const QVariant &arg)
{
    TDbusSecret secret = qdbus_cast<TDbusSecret>(arg);
    auto it = m_sessions.find(secret.Session.path());
    if (it == m_sessions.end() || it->second.Owner != message.service()) {
        WipeBytes(secret.Value);
        Error(message, ErrNoSession, QStringLiteral("No such session"));
        return std::nullopt;
    }
    QString text;
    if (it->second.Encrypted) {
        std::optional<TLockedBytes> plain = DecryptSessionSecret(it->second.Key, secret.Parameters, secret.Value);
        WipeBytes(secret.Value);
        if (!plain) {
            Error(message, ErrInvalidArgs, QStringLiteral("The secret does not decrypt"));
            return std::nullopt;
        }
        // The length is passed because the decrypted bytes need not end in a zero.
        text = QString::fromUtf8(reinterpret_cast<const char *>(plain->Data()), qsizetype(plain->Size()));
    } else {
        text = QString::fromUtf8(secret.Value);
        WipeBytes(secret.Value);
    }
    return text;
}

// Saves through the host after a change. On failure it sends the error itself, so a caller that
// gets false returns without a reply or a signal.
bool TSecretService::Save(const QDBusMessage &message)
{
    if (m_host.SaveForClient())
        return true;
    Error(message, ErrFailed, QStringLiteral("The vault could not be saved"));
    return false;
}

void TSecretService::CollectionCall(const QDBusMessage &message)
{
    const QString member = message.member();
    const QString sig = message.signature();
    const QVariantList args = message.arguments();
    if (member == u"SearchItems" && sig == u"a{ss}") {
        Reply(message, {PathList(Search(qdbus_cast<TSecretAttributes>(args[0])))});
    } else if (member == u"CreateItem" && sig == u"a{sv}(oayays)b") {
        CreateItem(message);
    } else if (member == u"Delete") {
        Error(message, ErrNotSupported, QStringLiteral("The vault's collection is not deleted"));
    } else {
        Error(message, ErrInvalidArgs, member);
    }
}

// Stores a secret with its label and attributes, either over a matching profile or as a new one.
// The lock is tested first because the rest works on the open vault, and the secret is unpacked
// before the vault is touched, so a bad session or a failed decryption changes nothing. The reply
// and the signal follow only after a successful save.
void TSecretService::CreateItem(const QDBusMessage &message)
{
    if (IsLocked()) {
        Error(message, ErrIsLocked, QStringLiteral("The collection is locked"));
        return;
    }
    const QVariantList args = message.arguments();
    const QVariantMap props = qdbus_cast<QVariantMap>(args[0]);
    TItemWrite write;
    TSecretAttributes attrs;
    if (props.contains(ItemAttributes))
        attrs = qdbus_cast<TSecretAttributes>(props.value(ItemAttributes));
    write.Attributes = attrs;
    write.Label = props.contains(ItemLabel) ? props.value(ItemLabel).toString() : QString();
    std::optional<QString> secret = SecretFrom(message, args[1]);
    if (!secret)
        return;
    write.Secret = std::move(*secret);
    const bool replace = args[2].toBool();
    TVault &vault = m_session.Vault();
    const int32_t group = EnsureServedGroup(vault, m_groupName);
    // Only with replace set is a profile with these attributes looked for; -1 makes WriteItem add
    // one. Two calls with the same attributes and replace off therefore give two items.
    const qsizetype existing = replace ? ProfileWithAttributes(vault, group, attrs) : -1;
    // The field caption is asked for in "en" regardless of the window's language, here as in the
    // other writes for clients.
    const qsizetype index =
        WriteItem(vault, existing, group, write, RoleCaption(QStringLiteral("en"), TFieldRole::Password));
    WipeText(*write.Secret);
    m_session.NotifyGroupsChanged();
    if (!Save(message))
        return;
    const QString path = ItemPath(index);
    Reply(message, {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(QDBusObjectPath(NoPrompt))});
    // Listeners learn which of the two happened from the index found before the write: 0 or more
    // means changed, -1 means created.
    Signal(CollectionPath(), CollectionIface,
           existing >= 0 ? QStringLiteral("ItemChanged") : QStringLiteral("ItemCreated"),
           {QVariant::fromValue(QDBusObjectPath(path))});
}

// Handles the calls on one item. The index comes fresh from ItemIndexOf in handleMessage, so the
// vault is open and the profile is in the served group when this starts.
void TSecretService::ItemCall(const QDBusMessage &message, qsizetype index)
{
    const QString member = message.member();
    const QString sig = message.signature();
    const QVariantList args = message.arguments();
    if (member == u"GetSecret" && sig == u"o") {
        QVariant secret;
        // The session is the client's argument, unchecked so far; SecretFor tests that it exists
        // and belongs to the caller.
        if (!SecretFor(message, index, qvariant_cast<QDBusObjectPath>(args[0]).path(), secret))
            return;
        Reply(message, {secret});
    } else if (member == u"SetSecret" && sig == u"(oayays)") {
        std::optional<QString> secret = SecretFrom(message, args[0]);
        if (!secret)
            return;
        // Only the secret is filled in; the label and the attributes stay unset in this write.
        TItemWrite write;
        write.Secret = std::move(*secret);
        WriteItem(m_session.Vault(), index, GroupId(), write, RoleCaption(QStringLiteral("en"), TFieldRole::Password));
        WipeText(*write.Secret);
        if (Save(message)) {
            Reply(message, {});
            Signal(CollectionPath(), CollectionIface, QStringLiteral("ItemChanged"),
                   {QVariant::fromValue(QDBusObjectPath(message.path()))});
        }
    } else if (member == u"Delete") {
        // The path is built before the deletion, as the index no longer stands for this profile
        // afterwards and the signal still has to name it.
        const QString path = ItemPath(index);
        DeleteAccount(m_session.Vault(), m_session.Cont().Account[index].Id);
        if (Save(message)) {
            Reply(message, {QVariant::fromValue(QDBusObjectPath(NoPrompt))});
            Signal(CollectionPath(), CollectionIface, QStringLiteral("ItemDeleted"),
                   {QVariant::fromValue(QDBusObjectPath(path))});
        }
    } else {
        Error(message, ErrInvalidArgs, member);
    }
}

// Collects the properties of the object at path; Get and GetAll both read from here. An empty
// interface name matches whatever object the path leads to, while a wrong one gives an empty map,
// as does an unknown path. A locked collection still shows its label and its Locked state, with an
// empty list of items.
QVariantMap TSecretService::Properties(const QString &path, const QString &iface) const
{
    QVariantMap props;
    if (path == Root && (iface.isEmpty() || iface == ServiceIface)) {
        props.insert(QStringLiteral("Collections"), PathList({QDBusObjectPath(CollectionPath())}));
    } else if (IsCollectionPath(path) && (iface.isEmpty() || iface == CollectionIface)) {
        props.insert(QStringLiteral("Items"), PathList(ItemPaths()));
        props.insert(QStringLiteral("Label"), m_groupName);
        props.insert(QStringLiteral("Locked"), IsLocked());
        props.insert(QStringLiteral("Created"), quint64(0));
        props.insert(QStringLiteral("Modified"), quint64(0));
    } else if (const qsizetype index = ItemIndexOf(path); index >= 0 && (iface.isEmpty() || iface == ItemIface)) {
        const TVault &vault = m_session.Vault();
        // Always false here: in a locked vault ItemIndexOf gives -1 and this branch is not
        // reached.
        props.insert(QStringLiteral("Locked"), false);
        props.insert(QStringLiteral("Label"), vault.Cont().Account[index].Caption);
        props.insert(QStringLiteral("Attributes"), QVariant::fromValue(ProfileAttributes(vault, index)));
        props.insert(QStringLiteral("Created"), Seconds(vault.ProfileMeta(index).Record.Created));
        props.insert(QStringLiteral("Modified"), Seconds(vault.ProfileMeta(index).Record.Modified));
    }
    return props;
}

// Answers the standard property calls for all paths. GetAll on an unknown object gives an empty
// map, whereas Get reports an error because it has no value to return.
void TSecretService::PropertiesCall(const QDBusMessage &message, const QString &path)
{
    const QString member = message.member();
    const QVariantList args = message.arguments();
    if (member == u"GetAll" && message.signature() == u"s") {
        Reply(message, {Properties(path, args[0].toString())});
    } else if (member == u"Get" && message.signature() == u"ss") {
        const QVariantMap props = Properties(path, args[0].toString());
        if (!props.contains(args[1].toString())) {
            Error(message, ErrInvalidArgs, QStringLiteral("No such property"));
            return;
        }
        // Get has to return a variant, so the value is wrapped once more; without that it would go
        // out under its own type.
        Reply(message, {QVariant::fromValue(QDBusVariant(props.value(args[1].toString())))});
    } else if (member == u"Set" && message.signature() == u"ssv") {
        const qsizetype index = ItemIndexOf(path);
        const QString name = args[1].toString();
        const QVariant value = qvariant_cast<QDBusVariant>(args[2]).variant();
        // Only an item's label and attributes can be written. The service and the collection have
        // no item index, so they end here too.
        if (index < 0 || (name != u"Label" && name != u"Attributes")) {
            Error(message, ErrNotSupported, QStringLiteral("The property is read-only"));
            return;
        }
        // Just the named property is filled in; the secret stays unset, so this write carries
        // none.
        TItemWrite write;
        if (name == u"Label")
            write.Label = value.toString();
        else
            write.Attributes = qdbus_cast<TSecretAttributes>(value);
        WriteItem(m_session.Vault(), index, GroupId(), write, RoleCaption(QStringLiteral("en"), TFieldRole::Password));
        if (Save(message))
            Reply(message, {});
    } else {
        Error(message, ErrInvalidArgs, member);
    }
}

QString TSecretService::NewPrompt(const QString &owner)
{
    const QString path = PromptBase + QString::number(++m_nextId);
    // False marks the prompt as not started: UnlockFinished passes over it until the client has
    // called Prompt.
    m_prompts.insert(path, TPrompt{owner, false});
    if (!m_watcher->watchedServices().contains(owner))
        m_watcher->addWatchedService(owner);
    return path;
}

// Ends a prompt and tells its client. The entry is removed first, and a path that is no longer
// there does nothing, so Completed goes out at most once: a prompt that was dismissed stays silent
// when the unlock ends later.
void TSecretService::CompletePrompt(const QString &path, bool dismissed, const QVariant &result)
{
    if (!m_prompts.remove(path))
        return;
    Signal(path, PromptIface, QStringLiteral("Completed"), {dismissed, result});
}

void TSecretService::UnlockFinished(bool unlocked)
{
    // The paths are gathered first because CompletePrompt removes entries from the map, which
    // would upset a loop running over it.
    const QList<QString> started = [this] {
        QList<QString> out;
        for (auto it = m_prompts.cbegin(); it != m_prompts.cend(); ++it)
            if (it->Started)
                out.append(it.key());
        return out;
    }();
    for (const QString &path : started) {
        // The vault itself is asked as well as the argument, so success is reported only if the
        // collection is open now. One unlock answers all the started prompts; after a failure each
        // gets an empty list and counts as dismissed.
        const QList<QDBusObjectPath> done = unlocked && !IsLocked()
                                                ? QList<QDBusObjectPath>{QDBusObjectPath(CollectionPath())}
                                                : QList<QDBusObjectPath>{};
        CompletePrompt(path, done.isEmpty(), QVariant::fromValue(QDBusVariant(PathList(done))));
    }
}

// Tells the clients that the collection's state is different, in both directions. A lock also
// drops the sessions with their keys, so a client has to open a new one before it can read secrets
// again.
void TSecretService::LockChanged()
{
    if (m_state != TState::Serving)
        return;
    Signal(Root, ServiceIface, QStringLiteral("CollectionChanged"),
           {QVariant::fromValue(QDBusObjectPath(CollectionPath()))});
    if (IsLocked())
        m_sessions.clear();
}

// Forgets what a client that left the bus had open. Its prompts are erased without a Completed
// signal, since their owner is no longer there to hear it. erase() returns the next entry, which
// keeps the loops valid while they remove.
void TSecretService::ClientGone(const QString &owner)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it->second.Owner == owner ? m_sessions.erase(it) : std::next(it);
    for (auto it = m_prompts.begin(); it != m_prompts.end();)
        it = it->Owner == owner ? m_prompts.erase(it) : std::next(it);
    m_watcher->removeWatchedService(owner);
}

// Describes the object at path for introspection. The text does not steer the calls: the handlers
// compare names and signatures themselves, so a method added there has to be added here by hand.
// Paths of sessions and prompts give an empty text, and so do items while the vault is locked.
QString TSecretService::introspect(const QString &path) const
{
    QString xml;
    if (path == Root)
        xml = QStringLiteral("<interface name=\"org.freedesktop.Secret.Service\">"
                             "<method name=\"OpenSession\"><arg type=\"s\" direction=\"in\"/>"
                             "<arg type=\"v\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/>"
                             "<arg type=\"o\" direction=\"out\"/></method>"
                             "<method name=\"SearchItems\"><arg type=\"a{ss}\" direction=\"in\"/>"
                             "<arg type=\"ao\" direction=\"out\"/><arg type=\"ao\" direction=\"out\"/></method>"
                             "<method name=\"Unlock\"><arg type=\"ao\" direction=\"in\"/>"
                             "<arg type=\"ao\" direction=\"out\"/><arg type=\"o\" direction=\"out\"/></method>"
                             "<method name=\"Lock\"><arg type=\"ao\" direction=\"in\"/>"
                             "<arg type=\"ao\" direction=\"out\"/><arg type=\"o\" direction=\"out\"/></method>"
                             "<method name=\"GetSecrets\"><arg type=\"ao\" direction=\"in\"/>"
                             "<arg type=\"o\" direction=\"in\"/><arg type=\"a{o(oayays)}\" direction=\"out\"/></method>"
                             "<method name=\"ReadAlias\"><arg type=\"s\" direction=\"in\"/>"
                             "<arg type=\"o\" direction=\"out\"/></method>"
                             "<property name=\"Collections\" type=\"ao\" access=\"read\"/></interface>");
    else if (IsCollectionPath(path))
        xml = QStringLiteral("<interface name=\"org.freedesktop.Secret.Collection\">"
                             "<method name=\"SearchItems\"><arg type=\"a{ss}\" direction=\"in\"/>"
                             "<arg type=\"ao\" direction=\"out\"/></method>"
                             "<method name=\"CreateItem\"><arg type=\"a{sv}\" direction=\"in\"/>"
                             "<arg type=\"(oayays)\" direction=\"in\"/><arg type=\"b\" direction=\"in\"/>"
                             "<arg type=\"o\" direction=\"out\"/><arg type=\"o\" direction=\"out\"/></method>"
                             "<property name=\"Items\" type=\"ao\" access=\"read\"/>"
                             "<property name=\"Label\" type=\"s\" access=\"read\"/>"
                             "<property name=\"Locked\" type=\"b\" access=\"read\"/></interface>");
    else if (ItemIndexOf(path) >= 0)
        xml = QStringLiteral("<interface name=\"org.freedesktop.Secret.Item\">"
                             "<method name=\"Delete\"><arg type=\"o\" direction=\"out\"/></method>"
                             "<method name=\"GetSecret\"><arg type=\"o\" direction=\"in\"/>"
                             "<arg type=\"(oayays)\" direction=\"out\"/></method>"
                             "<method name=\"SetSecret\"><arg type=\"(oayays)\" direction=\"in\"/></method>"
                             "<property name=\"Locked\" type=\"b\" access=\"read\"/>"
                             "<property name=\"Label\" type=\"s\" access=\"readwrite\"/>"
                             "<property name=\"Attributes\" type=\"a{ss}\" access=\"readwrite\"/></interface>");
    return xml;
}
// untranslated-end
