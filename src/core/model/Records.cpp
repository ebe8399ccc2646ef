// SPDX-License-Identifier: GPL-3.0-or-later
#include "Records.h"
#include "core/base/Errors.h"

#include <algorithm>
#include <limits>

namespace {

int32_t Successor(int32_t id)
{
    // Ids come from files; a hostile one may already hold the largest id there is.
    if (id == std::numeric_limits<int32_t>::max())
        throw TKestrovaError(TText::NoFreeId);
    return id + 1;
}

// The largest |Id| of items plus one: a deleted record keeps its id negated,
// and its id is never given to another record.
template <typename T> int32_t NextId(const QList<T> &items)
{
    int64_t result = 0;
    for (const T &item : items)
        result = std::max<int64_t>(result, item.Id < 0 ? -int64_t(item.Id) : int64_t(item.Id));
    if (result > std::numeric_limits<int32_t>::max())
        throw TKestrovaError(TText::NoFreeId);
    return Successor(static_cast<int32_t>(result));
}

} // namespace

void ClearCont(TCont &cont, const QString &rootName)
{
    cont = TCont{};
    cont.Group.append(TGroup{RootGroupId, 0, rootName, QString(), false});
}

int32_t GetGroupId(const TCont &cont)
{
    return NextId(cont.Group);
}

int32_t GetAccountId(const TCont &cont)
{
    int32_t result = NextId(cont.Account);
    for (const TAccountData &data : cont.AccountData) {
        if (data.AccountId >= result)
            result = Successor(data.AccountId);
    }
    return result;
}

int32_t GetAccountDataId(const TCont &cont)
{
    return NextId(cont.AccountData);
}

void WipeContTexts(TCont &cont, void (*wipe)(QString &))
{
    const auto wipeRest = [wipe](TRecordRest &rest) {
        if (QString *text = rest.Text())
            wipe(*text);
    };
    wipe(cont.DateTime);
    wipe(cont.Rest);
    for (TGroup &group : cont.Group) {
        wipe(group.Name);
        wipe(group.Template);
        wipeRest(group.Rest);
    }
    for (TAccount &account : cont.Account) {
        wipe(account.Caption);
        wipe(account.Note);
        wipeRest(account.Rest);
    }
    for (TAccountData &data : cont.AccountData) {
        wipe(data.Caption);
        wipe(data.Text);
        wipeRest(data.Rest);
    }
}

void FreeAccountData(TAccountData &data)
{
    data = TAccountData{};
}
