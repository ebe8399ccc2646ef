# SPDX-License-Identifier: GPL-3.0-or-later
# A client of the Secret Service for tst_gui_secretservice, through
# python3-secretstorage (and jeepney beneath it for the calls it refuses).
# Prints what it saw, one "key=value" a line; the test compares.
import sys

import secretstorage
import secretstorage.util
from jeepney import DBusAddress, new_method_call
from jeepney.wrappers import DBusErrorResponse

BUS = 'org.freedesktop.secrets'
ROOT = '/org/freedesktop/secrets'


def session_of(conn, algorithm):
    if algorithm == 'plain':
        # The client always asks for the encrypted session first and falls
        # back to plain when the service does not know the algorithm.
        secretstorage.util.ALGORITHM_DH = 'not-an-algorithm'
    return secretstorage.util.open_session(conn)


def roundtrip(algorithm):
    conn = secretstorage.dbus_init()
    session = session_of(conn, algorithm)
    print('encrypted=%s' % session.encrypted)
    coll = secretstorage.Collection(conn, session=session)
    item = coll.create_item('Mail', {'service': 'mail', 'user': 'ann'}, 'пароль-1'.encode())
    found = list(coll.search_items({'service': 'mail'}))
    print('found=%d' % len(found))
    print('secret=%s' % found[0].get_secret().decode())
    print('label=%s' % found[0].get_label())
    print('attributes=%s' % sorted(found[0].get_attributes().items()))
    print('path=%s' % item.item_path)
    item.delete()
    print('after=%d' % len(list(coll.search_items({'service': 'mail'}))))


def lock_unlock():
    conn = secretstorage.dbus_init()
    coll = secretstorage.get_default_collection(conn)
    coll.lock()
    print('locked=%s' % coll.is_locked())
    dismissed = coll.unlock()
    print('dismissed=%s' % dismissed)
    print('locked=%s' % coll.is_locked())
    found = list(coll.search_items({'service': 'kept'}))
    print('secret=%s' % found[0].get_secret().decode())


def unlock_window():
    # The prompt's path first, so that the test answers the window; the
    # result of the unlock as the prompt's Completed tells it.
    conn = secretstorage.dbus_init()
    coll = secretstorage.get_default_collection(conn)
    print('locked=%s' % coll.is_locked(), flush=True)
    unlocked, prompt = secretstorage.util.DBusAddressWrapper(
        ROOT, 'org.freedesktop.Secret.Service', conn).call('Unlock', 'ao', [coll.collection_path])
    print('prompt=%s' % prompt, flush=True)
    dismissed, result = secretstorage.util.exec_prompt(conn, prompt)
    print('dismissed=%s' % dismissed)
    print('locked=%s' % coll.is_locked())
    found = list(coll.search_items({'service': 'kept'}))
    print('secret=%s' % found[0].get_secret().decode())


def call(conn, path, iface, method, signature=None, body=()):
    msg = new_method_call(DBusAddress(path, bus_name=BUS, interface=iface), method, signature, body)
    reply = conn.send_and_get_reply(msg)
    if reply.header.message_type.name == 'error':
        return 'error=' + reply.header.fields[4]
    return 'ok'


def refuse(case):
    from jeepney.io.blocking import open_dbus_connection
    conn = open_dbus_connection(bus='SESSION')
    service = 'org.freedesktop.Secret.Service'
    coll = ROOT + '/collection/kestrova'
    item_iface = 'org.freedesktop.Secret.Item'
    if case == 'malformed-key':
        print(call(conn, ROOT, service, 'OpenSession', 'sv',
                   ('dh-ietf1024-sha256-aes128-cbc-pkcs7', ('ay', b'\x01'))))
    elif case == 'long-key':
        print(call(conn, ROOT, service, 'OpenSession', 'sv',
                   ('dh-ietf1024-sha256-aes128-cbc-pkcs7', ('ay', b'\x02' * 129))))
    elif case == 'wrong-session':
        item = sys.argv[3]
        print(call(conn, item, item_iface, 'GetSecret', 'o', (ROOT + '/session/999',)))
    elif case == 'other-collection':
        name = sys.argv[3].rsplit('/', 1)[1]
        _, session = open_plain(conn)
        print(call(conn, ROOT + '/collection/other/' + name, item_iface, 'GetSecret', 'o', (session,)))
    elif case == 'locked':
        _, session = open_plain(conn)
        print(call(conn, coll, 'org.freedesktop.Secret.Collection', 'CreateItem', 'a{sv}(oayays)b',
                   ({'org.freedesktop.Secret.Item.Label': ('s', 'x')}, (session, b'', b'x', 'text/plain'), False)))
    elif case == 'gone-mid-prompt':
        msg = new_method_call(DBusAddress(ROOT, bus_name=BUS, interface=service), 'Unlock', 'ao', ([coll],))
        unlocked, prompt = conn.send_and_get_reply(msg).body
        conn.send_and_get_reply(new_method_call(DBusAddress(prompt, bus_name=BUS,
                                                            interface='org.freedesktop.Secret.Prompt'),
                                                'Prompt', 's', ('',)))
        print('prompt=%s' % prompt)
        # Gone without waiting for the prompt's end.
    conn.close()


def open_plain(conn):
    msg = new_method_call(DBusAddress(ROOT, bus_name=BUS, interface='org.freedesktop.Secret.Service'),
                          'OpenSession', 'sv', ('plain', ('s', '')))
    return conn.send_and_get_reply(msg).body


if __name__ == '__main__':
    if sys.argv[1] == 'roundtrip':
        roundtrip(sys.argv[2])
    elif sys.argv[1] == 'unlock-window':
        unlock_window()
    elif sys.argv[1] == 'lock-unlock':
        lock_unlock()
    elif sys.argv[1] == 'refuse':
        refuse(sys.argv[2])
