// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupPath.h"
#include "core/model/Vault.h"

#include "GroupLookup.h"
#include "GroupOps.h"
#include "core/base/Errors.h"
#include "core/model/TextHelpers.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

QStringList SplitGroupPath(const QString &path)
{
    QStringList names;
    for (const QString &part : path.split(u'/')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

namespace {

// Whether the display path of groups (GetGroupFullName) is a typed path, name
// by name, without building any path. SplitGroupPath of a path is the names
// of its pieces one after another, and a group's path is its parent's path
// with its own name below, so a group's answer follows from its parent's:
// each group is looked at once, however deep the tree and however many
// groups share a name.
class TPathMatcher
{
public:
    TPathMatcher(const TCont &cont, const TGroupIndex &index, const QStringList &typed)
        : m_groups(cont.Group), m_index(index), m_typed(typed), m_state(static_cast<size_t>(cont.Group.size()), Unknown)
    {
    }

    // SplitGroupPath(GetGroupFullName(groupId)) == the typed names.
    bool Matches(int32_t groupId) { return State(m_index.Find(groupId)) == m_typed.size(); }

private:
    // A state >= 0: the group's path is, name by name, the first `state`
    // typed names.
    static constexpr qsizetype NoMatch = -1;
    static constexpr qsizetype Unknown = -2;
    static constexpr qsizetype Visiting = -3;

    // The names of `text` compared with the typed names from position `at`:
    // the position after them, or NoMatch when they differ or run past the end.
    qsizetype MatchNames(QStringView text, qsizetype at) const
    {
        for (const QStringView piece : text.tokenize(u'/')) {
            const QStringView name = piece.trimmed();
            if (name.isEmpty())
                continue;
            if (at >= m_typed.size() || m_typed[at] != name)
                return NoMatch;
            ++at;
        }
        return at;
    }

    // The state of the first entry of a group id, and of every group on the
    // way up from it. The way up is the one GetGroupFullName takes: parent
    // ids through their first entries, ending at the root, at 0, at a
    // negative or missing parent, or at a group already on the way.
    qsizetype State(qsizetype index)
    {
        std::vector<qsizetype> &way = m_way; // from the group up
        way.clear();
        qsizetype at = index;
        qsizetype above = 0; // the state of what lies above the top of `way`
        for (;;) {
            const qsizetype state = m_state[static_cast<size_t>(at)];
            if (state >= NoMatch) {
                above = state;
                break;
            }
            if (state == Visiting) {
                // A loop: the groups on it end their ways at one another.
                const auto loop = std::find(way.begin(), way.end(), at);
                ResolveLoop(loop, way.end());
                way.erase(loop, way.end());
                above = m_state[static_cast<size_t>(at)];
                break;
            }
            m_state[static_cast<size_t>(at)] = Visiting;
            way.push_back(at);
            const int32_t parentId = m_groups[at].ParentId;
            if (parentId == 0 || parentId == RootGroupId || parentId < 0)
                break; // the root's name never opens a path; a negative parent opens it empty
            const qsizetype parent = m_index.Find(parentId);
            if (parent < 0) {
                above = MatchNames(QString::number(parentId), 0); // the path opens with the id
                break;
            }
            at = parent;
        }
        for (auto group = way.rbegin(); group != way.rend(); ++group) {
            above = above < 0 ? NoMatch : MatchNames(m_groups[*group].Name, above);
            m_state[static_cast<size_t>(*group)] = above;
        }
        return m_state[static_cast<size_t>(index)];
    }

    // The groups of a loop, each the parent of the one before it. The way up
    // from each goes once round the loop, so its path holds the names of the
    // whole loop, starting just above itself: the paths are rotations of one
    // another, and only as many of them need comparing as the typed path has
    // names.
    void ResolveLoop(std::vector<qsizetype>::const_iterator first, std::vector<qsizetype>::const_iterator last)
    {
        const qsizetype size = last - first;
        // The loop from the top down: the last group first.
        QStringList names;
        std::vector<qsizetype> offset; // of each group's first name in `names`
        qsizetype count = 0;
        for (auto group = last; group != first;) {
            --group;
            offset.push_back(count);
            for (const QStringView piece : QStringView(m_groups[*group].Name).tokenize(u'/')) {
                if (!piece.trimmed().isEmpty() && ++count <= m_typed.size())
                    names.append(piece.trimmed().toString());
            }
        }
        // Rotations of `names` that are the first `count` typed names.
        std::vector<bool> rotationMatches(static_cast<size_t>(std::max<qsizetype>(count, 1)), count == 0);
        if (count > 0 && count <= m_typed.size()) {
            for (qsizetype start = 0; start < count; ++start) {
                qsizetype i = 0;
                while (i < count && names[(start + i) % count] == m_typed[i])
                    ++i;
                rotationMatches[static_cast<size_t>(start)] = i == count;
            }
        }
        // The way up from the k-th group of the loop ends at the group whose
        // parent it is, the one before it on the loop, which stands at
        // (size - k) % size from the top: its path starts there. A group
        // without names at the end starts the rotation from the beginning.
        for (qsizetype k = 0; k < size; ++k) {
            const qsizetype top = (size - k) % size;
            const qsizetype start = count == 0 ? 0 : offset[static_cast<size_t>(top)] % count;
            m_state[static_cast<size_t>(first[k])] = rotationMatches[static_cast<size_t>(start)] ? count : NoMatch;
        }
    }

    const QList<TGroup> &m_groups;
    const TGroupIndex &m_index;
    const QStringList &m_typed;
    std::vector<qsizetype> m_state; // per array entry
    std::vector<qsizetype> m_way;   // of State, kept for its memory
};

} // namespace

QList<int32_t> FindGroupsByPath(const TCont &cont, const QString &typed)
{
    const TGroup root = GetRecGroup(RootGroupId, cont);
    const QStringList typedNames = SplitGroupPath(typed);
    const bool rootNamed = typedNames.isEmpty() || (root.Id == RootGroupId && typed == root.Name);
    const TGroupIndex index(cont);
    // Display path and typed path equal as written are equal name by name
    // too, so comparing names alone decides.
    TPathMatcher matcher(cont, index, typedNames);
    QList<int32_t> found;
    QSet<int32_t> seen;
    for (const TGroupNode &node : BuildGroupTree(cont)) {
        if (seen.contains(node.Id))
            continue;
        if (node.Id == RootGroupId ? rootNamed : matcher.Matches(node.Id)) {
            found.append(node.Id);
            seen.insert(node.Id);
        }
    }
    return found;
}

int32_t FindChildGroup(const TCont &cont, int32_t parentId, const QString &name)
{
    for (const TGroup &g : cont.Group) {
        if (TVault::IsLive(g) && g.ParentId == parentId && g.Name == name)
            return g.Id;
    }
    return 0;
}

int32_t EnsureGroupPath(TVault &vault, const QStringList &names, int &created)
{
    return TGroupPathMaker(vault).Ensure(names, created);
}

TGroupPathMaker::TGroupPathMaker(TVault &vault) : m_vault(vault)
{
    const TCont &cont = vault.Cont();
    m_first.reserve(cont.Group.size());
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (!m_first.contains(cont.Group[i].Id))
            m_first.insert(cont.Group[i].Id, i);
    }
    IndexChildren();
}

void TGroupPathMaker::IndexChildren()
{
    m_child.clear();
    m_child.reserve(m_vault.Cont().Group.size());
    for (const TGroup &g : m_vault.Cont().Group) {
        if (TVault::IsLive(g) && !m_child.contains(std::pair(g.ParentId, g.Name)))
            m_child.insert(std::pair(g.ParentId, g.Name), g.Id);
    }
}

int32_t TGroupPathMaker::Ensure(const QStringList &names, int &created)
{
    int32_t groupId = RootGroupId;
    for (const QString &typed : names) {
        // Names are stored without the separator characters; one made of
        // nothing else names no level.
        const QString name = StripSeparatorChars(typed);
        if (name.isEmpty())
            continue;
        const int32_t child = m_child.value(std::pair(groupId, name), 0);
        if (child > 0) {
            groupId = child;
            continue;
        }
        groupId = Insert(groupId, name);
        ++created;
    }
    return groupId;
}

int32_t TGroupPathMaker::Insert(int32_t parentId, const QString &name)
{
    // InsertGroup: a live parent, a name without separators.
    const QString cleanName = StripSeparatorChars(name);
    if (cleanName.isEmpty() || parentId <= 0 || !m_first.contains(parentId))
        return 0;
    const int32_t id = NewId();
    m_first.insert(id, m_vault.Cont().Group.size());
    if (!m_child.contains(std::pair(parentId, cleanName)))
        m_child.insert(std::pair(parentId, cleanName), id);
    m_vault.AppendGroup(TGroup{id, parentId, cleanName, QString(), false});
    return id;
}

int32_t TGroupPathMaker::NewId()
{
    // The first time as NewGroupId finds it. Then each new group holds the
    // largest id, so GetGroupId gives the one after it, and the links to
    // ids from there on are those found the first time: new groups and
    // profiles only link to live groups below it. Past the largest 32-bit
    // id GetGroupId is asked, to fail as it fails.
    if (m_lastNewId == 0 || m_lastNewId == std::numeric_limits<int32_t>::max()) {
        m_lastNewId = NewGroupId(m_vault.Cont());
        for (const TGroup &g : m_vault.Cont().Group) {
            if (TVault::IsLive(g) && g.ParentId > m_lastNewId)
                m_named.insert(g.ParentId);
        }
        for (const TAccount &a : m_vault.Cont().Account) {
            if (TVault::IsLive(a) && a.GroupId > m_lastNewId)
                m_named.insert(a.GroupId);
        }
        return m_lastNewId;
    }
    int32_t id = m_lastNewId + 1;
    while (m_named.contains(id)) {
        if (id == std::numeric_limits<int32_t>::max())
            throw TKestrovaError(TText::NoFreeGroupId);
        ++id;
    }
    m_lastNewId = id;
    return id;
}

bool TGroupPathMaker::Update(int32_t groupId, const QString &name, const QString &templ)
{
    const qsizetype index = Find(groupId);
    const QString oldName = index >= 0 ? m_vault.Cont().Group[index].Name : QString();
    // UpdateGroup looks up the same first entry; the table of children
    // follows a name it changed.
    if (!UpdateGroupAt(m_vault, index, groupId, name, templ))
        return false;
    if (m_vault.Cont().Group[index].Name != oldName)
        IndexChildren();
    return true;
}
