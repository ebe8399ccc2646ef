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

template <typename T> int32_t NextId(const QList<T> &items)
{
    int32_t result = 0;
    for (const T &item : items)
        result = std::max(result, item.Id);
    return Successor(result);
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

void FreeAccountData(TAccountData &data)
{
    data = TAccountData{};
}
