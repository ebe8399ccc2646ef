// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/SecretCrypto.h"
#include "core/ops/SecretItems.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>

class QDBusServiceWatcher;
class TSession;

// What the window does for the Secret Service: it saves after a client's
// change, asks the user before a client reads a secret, and opens the locked
// file again when a client asks for it.
class TSecretHost
{
public:
    virtual ~TSecretHost() = default;
    // Writes the vault to its file; false when it was not written.
    virtual bool SaveForClient() = 0;
    // Whether a client may read the secret of the item labelled label.
    virtual bool AllowRead(const QString &label) = 0;
    // Brings the window to the front on the page that opens the locked file;
    // the window answers through TSecretService::UnlockFinished.
    virtual void RequestUnlock() = 0;
    // Locks the vault as the window's own lock does.
    virtual void RequestLock() = 0;
};

// The provider of org.freedesktop.Secret on a bus for the window's session:
// the Service, one Collection (alias "default") holding the profiles of one
// group (see SecretItems.h), its Items, the sessions "plain" and
// "dh-ietf1024-sha256-aes128-cbc-pkcs7", and the Prompts of an unlock.
// The collection is locked while the session has no file open.
class TSecretService : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr const char *BusName = "org.freedesktop.secrets";

    enum class TState {
        Off,     // not asked to serve
        Serving, // owns the name
        Taken,   // another program owns the name
        NoBus,   // no session bus
    };

    TSecretService(TSession &session, TSecretHost &host, QDBusConnection bus, QObject *parent = nullptr);
    ~TSecretService() override;

    // Owns the name while on (never by force) and lets it go when off.
    TState Serve(bool on);
    TState State() const { return m_state; }
    // The group the collection shows; made on the first write.
    void SetGroupName(const QString &name) { m_groupName = name; }
    // The window tells that the unlock a client asked for ended.
    void UnlockFinished(bool unlocked);
    // The prompts no client has seen completed yet.
    qsizetype PendingPrompts() const { return m_prompts.size(); }
    // The vault was locked or opened: the collection tells its clients.
    void LockChanged();

private:
    struct TClientSession
    {
        QString Owner;
        bool Encrypted = false;
        TLockedBytes Key;
    };
    struct TPrompt
    {
        QString Owner;
        bool Started = false;
    };

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

    bool IsLocked() const;
    QString CollectionPath() const;
    QString ItemPath(qsizetype index) const;
    // The profile index of an item path of our collection, -1 otherwise.
    qsizetype ItemIndexOf(const QString &path) const;
    bool IsCollectionPath(const QString &path) const;
    QList<QDBusObjectPath> ItemPaths() const;
    QList<QDBusObjectPath> Search(const TSecretAttributes &query) const;
    int32_t GroupId() const;

    void Reply(const QDBusMessage &message, const QVariantList &args);
    void Error(const QDBusMessage &message, const QString &name, const QString &text);
    void Signal(const QString &path, const QString &iface, const QString &name, const QVariantList &args);

    void ServiceCall(const QDBusMessage &message);
    void CollectionCall(const QDBusMessage &message);
    void ItemCall(const QDBusMessage &message, qsizetype index);
    void PropertiesCall(const QDBusMessage &message, const QString &path);
    QVariantMap Properties(const QString &path, const QString &iface) const;

    void OpenSession(const QDBusMessage &message);
    void CreateItem(const QDBusMessage &message);
    // The secret of item index for the session at sessionPath; false (after
    // the error reply) when it cannot be given.
    bool SecretFor(const QDBusMessage &message, qsizetype index, const QString &sessionPath, QVariant &out);
    // The plain secret a client sent, or std::nullopt after the error reply.
    std::optional<QString> SecretFrom(const QDBusMessage &message, const QVariant &secret);
    QString NewPrompt(const QString &owner);
    void CompletePrompt(const QString &path, bool dismissed, const QVariant &result);
    void ClientGone(const QString &owner);
    bool Save(const QDBusMessage &message);

    TSession &m_session;
    TSecretHost &m_host;
    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher;
    TState m_state = TState::Off;
    QString m_groupName;
    bool m_registered = false;
    quint64 m_nextId = 0;
    std::map<QString, TClientSession> m_sessions;
    QHash<QString, TPrompt> m_prompts;
};
