/*
 * Exercises an intrusive tree of linked children and the iterator that walks it. Nodes append
 * their names to a string as they die, and the walk loops append the name of each child visited,
 * so one comparison checks both which children were reached and when deletions happened. Names
 * read along next and then along prev show whether the two link directions still agree after a
 * change. The later tests alter the list in the middle of a walk, first along the links and then
 * with a snapshot of the children, and expect the same outcome from both.
 */
#include "engine/object/BasicLink.h"

#include "engine/app/Oxa.h"
#include "engine/object/ChildIterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A node that writes "~name" into a shared journal when it is deleted.
class JournalNode : public BasicLink {
public:
    // The journal is held by reference, so the string must outlive the node.
    JournalNode(std::string name, std::string& journal) : name(std::move(name)), journal(journal) {}
    // Runs before the base destructor, which is what deletes the children. A parent therefore
    // appears in the journal ahead of its subtree, as in "~B ~B1".
    ~JournalNode() override { journal += "~" + name + " "; }

    std::string name;
    std::string& journal;
};

// The cast is unchecked: the argument must be a JournalNode. The plain BasicLink roots in these
// tests have no name and must not be passed here.
std::string nameOf(const BasicLink* node)
{
    return static_cast<const JournalNode*>(node)->name;
}

std::string childNames(const BasicLink& parent)
{
    std::string names;
    for (const BasicLink* child = parent.firstChild; child; child = child->next)
        names += nameOf(child);
    return names;
}

// Follows prev from the last child, so a change that repaired only the next links shows up here
// even when childNames is right.
std::string childNamesBackwards(const BasicLink& parent)
{
    std::string names;
    for (const BasicLink* child = parent.lastChild; child; child = child->prev)
        names += nameOf(child);
    return names;
}

class BasicLinkTest : public ::testing::Test {
protected:
    // The new node has no owner yet. The caller must link it under a parent or delete it.
    JournalNode* node(const std::string& name) { return new JournalNode(name, journal); }
    // Children of root named by the letters of names.
    std::vector<JournalNode*> addChildren(const std::string& names)
    {
        // The result keeps the order of the letters, so nodes[1] of "ABCD" is B. The pointers do
        // not own the nodes and dangle once a test or a walk has deleted them.
        std::vector<JournalNode*> nodes;
        for (char letter : names)
            nodes.push_back(static_cast<JournalNode*>(root.addChild(node(std::string(1, letter)))));
        return nodes;
    }

    std::string journal;
    // Declared after journal, so it is destroyed first: children still linked at the end of a test
    // write their names while the string exists.
    BasicLink root;
};

TEST_F(BasicLinkTest, InsertOperationsKeepBothDirectionsLinked)
{
    auto nodes = addChildren("BD");
    root.prependChild(node("A"));
    // nodes[1] is D, so C lands between B and D. The next insertion goes before the current first
    // child and must move firstChild as well.
    root.insertChildBefore(node("C"), nodes[1]);
    root.insertChildBefore(node("0"), root.firstChild);
    EXPECT_EQ(childNames(root), "0ABCD");
    EXPECT_EQ(childNamesBackwards(root), "DCBA0");
    EXPECT_EQ(root.countChildren(), 5);
    for (BasicLink* child = root.firstChild; child; child = child->next)
        EXPECT_EQ(child->parent, &root);

    BasicLink empty;
    JournalNode* only = node("X");
    // With no sibling to insert before and an empty list, the node must become both ends at once.
    empty.insertChildBefore(only, nullptr);
    EXPECT_EQ(empty.firstChild, only);
    EXPECT_EQ(empty.lastChild, only);
}

TEST_F(BasicLinkTest, RemovingMovesTheEndsAndLeavesTheNodeOwnedByTheCaller)
{
    auto nodes = addChildren("ABCD");
    // Taking the first and the last child moves each end pointer once. The two removals further
    // down empty the list, where both ends must become null.
    root.removeChild(nodes[0]);
    root.removeChild(nodes[3]);
    EXPECT_EQ(childNames(root), "BC");
    EXPECT_EQ(childNamesBackwards(root), "CB");
    EXPECT_EQ(nodes[0]->parent, nullptr);
    // A removed node keeps its old neighbours until it is linked again.
    EXPECT_EQ(nodes[3]->prev, nodes[2]);

    root.removeChild(nodes[1]);
    root.removeChild(nodes[2]);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.lastChild, nullptr);
    // Removal alone deletes nothing, so no destructor has written yet.
    EXPECT_EQ(journal, "");

    // D still points back at C from its old list. Adding it elsewhere must overwrite that link, or
    // the new list would lead into nodes it does not hold.
    BasicLink other;
    other.addChild(nodes[3]);
    EXPECT_EQ(nodes[3]->prev, nullptr);
    EXPECT_EQ(nodes[3]->next, nullptr);
    EXPECT_EQ(nodes[3]->parent, &other);
    // This frees D, which is why the loop after it deletes only the first three nodes.
    other.deleteAllChildren();
    for (int i = 0; i < 3; ++i)
        delete nodes[size_t(i)];
}

TEST_F(BasicLinkTest, DeletingANodeDeletesItsSubtreeEachListLastFirst)
{
    auto nodes = addChildren("AB");
    nodes[0]->addChild(node("A1"));
    nodes[0]->addChild(node("A2"));
    nodes[1]->addChild(node("B1"));
    BasicLink* survivor = root.addChild(node("C"));
    // Unlinked before the others are deleted, so "~C" is missing from the journal and the node can
    // be added again later.
    root.removeChild(survivor);

    root.deleteAllChildren();
    // B is the last child and goes first, followed by its child B1. Then A goes, and its own
    // children in reverse, A2 before A1.
    EXPECT_EQ(journal, "~B ~B1 ~A ~A2 ~A1 ");
    EXPECT_EQ(root.firstChild, nullptr);

    // A node deleted on its own leaves its parent's list.
    root.addChild(survivor);
    root.addChild(node("D"));
    delete survivor;
    EXPECT_EQ(childNames(root), "D");
}

TEST_F(BasicLinkTest, RandomChildStepsTheEngineGeneratorOnlyForAChoice)
{
    // The seed is shared by the whole program, so it is set here to make the pick predictable.
    // With no child or a single one there is nothing to choose, and the seed must stay 0.
    oxaRandomSeed = 0;
    EXPECT_EQ(root.getRandomChild(), nullptr);
    auto nodes = addChildren("A");
    EXPECT_EQ(root.getRandomChild(), nodes[0]);
    EXPECT_EQ(oxaRandomSeed, 0u);

    addChildren("BC");
    // 0 * 214013 + 2531011 = 2531011; >> 16 gives 38; 38 mod 3 = 2.
    EXPECT_EQ(nameOf(root.getRandomChild()), "C");
    // The seed keeps the full sum. The shift by 16 applies only to the number drawn from it.
    EXPECT_EQ(oxaRandomSeed, 2531011u);
}

TEST_F(BasicLinkTest, IterationVisitsLiveChildrenAndDestroysDeadOnesOnlyWhenAsked)
{
    using CI = ChildIterator;
    // Children: A dead, B, C dead, D inactive, E, F dead and inactive.
    const struct {
        int flags;
        const char* journal;  // visits and deletions, in the order they happened
        const char* remaining;
    } cases[] = {
        {0, "B E ", "ABCDEF"},
        {CI::REVERSE, "E B ", "ABCDEF"},
        {CI::INCLUDE_INACTIVE, "B D E ", "ABCDEF"},
        {CI::REVERSE | CI::INCLUDE_INACTIVE, "E D B ", "ABCDEF"},
        {CI::DESTROY_DEAD, "~A B ~C E ~F ", "BDE"},
        {CI::DESTROY_DEAD | CI::REVERSE, "~F E ~C B ~A ", "BDE"},
        {CI::DESTROY_DEAD | CI::INCLUDE_INACTIVE, "~A B ~C D E ~F ", "BDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Deleting the children of the previous case writes to the journal, so the journal is
        // cleared after this and not before.
        root.deleteAllChildren();
        journal.clear();
        auto nodes = addChildren("ABCDEF");
        // Indices 0, 2 and 5 are A, C and F. F is also inactive, and the cases expect it destroyed
        // all the same, while D, inactive but alive, stays in the list whether or not it is
        // visited.
        nodes[0]->bDead = nodes[2]->bDead = nodes[5]->bDead = true;
        nodes[3]->bInactive = nodes[5]->bInactive = true;

        for (ChildIterator it(&root, c.flags); !it.bDone; it.next())
            journal += nameOf(it.current) + " ";
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(childNames(root), c.remaining);
    }
}

TEST_F(BasicLinkTest, IterationSurvivesTheCurrentChildLeavingDuringItsVisit)
{
    auto nodes = addChildren("ABCDE");
    std::string visits;
    for (ChildIterator it(&root, ChildIterator::DESTROY_DEAD); !it.bDone; it.next()) {
        BasicLink* visited = it.current;
        visits += nameOf(visited);
        // C dies during its visit and goes right after it, before D is seen.
        if (visited == nodes[3]) {
            // Stepping on from C destroyed it, so "~C" is already there when D is visited.
            EXPECT_EQ(journal, "~B ~C ");
        }
        // Each child leaves in its own way: A is unlinked, B and E are deleted outright, C is only
        // marked dead, and D stays. The name was read above because visited may be freed here.
        if (visited == nodes[0])
            root.removeChild(visited);
        else if (visited == nodes[2])
            visited->bDead = true;
        else if (visited != nodes[3])
            delete visited;
    }
    EXPECT_EQ(visits, "ABCDE");
    EXPECT_EQ(journal, "~B ~C ~E ");
    EXPECT_EQ(childNames(root), "D");
    delete nodes[0];
}

// What B does to the tree during its visit, in walks that destroy dead
// children, with the following sibling (in the walk's direction) left in
// place as a walk requires. Under the address sanitizer a read of a freed
// child fails the test.
TEST_F(BasicLinkTest, ChangesDuringAVisitNeverLeadTheWalkToAFreedChild)
{
    using CI = ChildIterator;
    constexpr int forward = CI::DESTROY_DEAD;
    constexpr int backward = CI::DESTROY_DEAD | CI::REVERSE;
    // Children that unlink themselves belong to no list afterwards, so they are collected here and
    // deleted at the end.
    std::vector<BasicLink*> removed;
    // The sibling the walk reaches next. From B in "ABCD" that is C going forward and A in
    // reverse.
    const auto walkAhead = [](BasicLink* self, int flags) { return flags & CI::REVERSE ? self->prev : self->next; };
    const auto walkBehind = [](BasicLink* self, int flags) { return flags & CI::REVERSE ? self->next : self->prev; };
    const struct {
        const char* what;
        int flags;
        std::function<void(BasicLink* self, int flags)> act;
        const char* journal;  // visits and deletions, in the order they happened
        const char* remaining;
    } cases[] = {
        {"deletes itself", forward, [](BasicLink* self, int) { delete self; }, "A B ~B C D ", "ACD"},
        {"deletes itself", backward, [](BasicLink* self, int) { delete self; }, "D C B ~B A ", "ACD"},
        {"removes itself", forward,
         [&](BasicLink* self, int) {
             root.removeChild(self);
             removed.push_back(self);
         },
         "A B C D ", "ACD"},
        {"dies", forward, [](BasicLink* self, int) { self->bDead = true; }, "A B ~B C D ", "ACD"},
        {"dies", backward, [](BasicLink* self, int) { self->bDead = true; }, "D C B ~B A ", "ACD"},
        {"kills the sibling ahead", forward, [&](BasicLink* self, int f) { walkAhead(self, f)->bDead = true; },
         "A B ~C D ", "ABD"},
        {"kills the sibling ahead", backward, [&](BasicLink* self, int f) { walkAhead(self, f)->bDead = true; },
         "D C B ~A ", "BCD"},
        {"deletes the sibling behind", forward, [&](BasicLink* self, int f) { delete walkBehind(self, f); },
         "A B ~A C D ", "BCD"},
        {"deletes the sibling behind", backward, [&](BasicLink* self, int f) { delete walkBehind(self, f); },
         "D C B ~C A ", "ABD"},
        {"appends a sibling", forward, [&](BasicLink*, int) { root.addChild(node("E")); }, "A B C D E ", "ABCDE"},
        {"appends a sibling", backward, [&](BasicLink*, int) { root.addChild(node("E")); }, "D C B A ", "ABCDE"},
        {"prepends a sibling", backward, [&](BasicLink*, int) { root.prependChild(node("0")); }, "D C B A 0 ",
         "0ABCD"},
        {"dies and gains a child", forward,
         [&](BasicLink* self, int) {
             // The child shows that the walk destroys the whole subtree of a dead node: "~B" is
             // followed by "~B1" before C is visited.
             self->addChild(node("B1"));
             self->bDead = true;
         },
         "A B ~B ~B1 C D ", "ACD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.flags & CI::REVERSE ? ", backwards" : ""));
        root.deleteAllChildren();
        auto nodes = addChildren("ABCD");
        journal.clear();
        for (ChildIterator it(&root, c.flags); !it.bDone; it.next()) {
            // The name is noted before the action, since B may be freed by it. After the action
            // the loop body does not touch it.current again.
            journal += nameOf(it.current) + " ";
            if (it.current == nodes[1])
                c.act(it.current, c.flags);
        }
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(childNames(root), c.remaining);
        const std::string remaining = c.remaining;
        // The remaining names reversed must equal the walk along prev, which checks the links on
        // both sides of the gap B or its neighbour left.
        EXPECT_EQ(childNamesBackwards(root), std::string(remaining.rbegin(), remaining.rend()));
    }
    for (BasicLink* node : removed)
        delete node;
}

// A walk given a snapshot of the children must visit, skip and destroy
// exactly as the walk along the links, whatever a visit does to the list,
// with a snapshot copied by an earlier walk or a fresh one. Under the address
// sanitizer a read of a freed child, or of a copy a nested walk replaced,
// fails the test.
TEST_F(BasicLinkTest, AWalkFromASnapshotMatchesTheWalkAlongTheLinks)
{
    using CI = ChildIterator;
    // One snapshot serves all cases, so it still holds children of earlier passes, long deleted,
    // when a new pass begins.
    ChildSnapshot snapshot;
    ChildSnapshot* nestedSnapshot = nullptr;  // the snapshot, in walks that use it
    std::vector<BasicLink*> removed;
    // Passing null for with walks along the links. The name goes into the journal before visit
    // runs, because visit may delete the child.
    const auto walk = [&](int flags, ChildSnapshot* with, const std::function<void(BasicLink*)>& visit) {
        for (CI it = with ? CI(&root, flags, *with) : CI(&root, flags); !it.bDone; it.next()) {
            journal += nameOf(it.current) + " ";
            visit(it.current);
        }
    };
    const auto ahead = [](BasicLink* self, int flags) { return flags & CI::REVERSE ? self->prev : self->next; };
    const auto behind = [](BasicLink* self, int flags) { return flags & CI::REVERSE ? self->next : self->prev; };
    const struct {
        const char* what;
        std::function<void(BasicLink* self, int flags)> act;  // what B does during its visit
    } cases[] = {
        {"nothing", [](BasicLink*, int) {}},
        {"deletes itself", [](BasicLink* self, int) { delete self; }},
        {"removes itself",
         [&](BasicLink* self, int) {
             root.removeChild(self);
             removed.push_back(self);
         }},
        {"dies", [](BasicLink* self, int) { self->bDead = true; }},
        {"kills the sibling ahead", [&](BasicLink* self, int flags) { ahead(self, flags)->bDead = true; }},
        {"revives the sibling ahead", [&](BasicLink* self, int flags) { ahead(self, flags)->bInactive = false; }},
        {"deletes the sibling behind", [&](BasicLink* self, int flags) { delete behind(self, flags); }},
        {"appends a sibling", [&](BasicLink*, int) { root.addChild(node("F")); }},
        {"prepends a sibling", [&](BasicLink*, int) { root.prependChild(node("0")); }},
        {"dies and gains a sibling behind it",
         [&](BasicLink* self, int) {
             self->bDead = true;
             // The new node comes right after B in list order, so it lies ahead of a forward walk
             // and behind a reverse one.
             root.insertChildBefore(node("b"), self->next);
         }},
        {"deletes the sibling behind and walks the list anew",
         [&](BasicLink* self, int flags) {
             delete behind(self, flags);
             // Ten more siblings grow the list from four to fourteen, so the nested copy holds far
             // more children than the one the outer walk started with.
             for (char name : std::string("GHIJKLMNOP"))
                 root.addChild(node(std::string(1, name)));
             walk(0, nestedSnapshot, [](BasicLink*) {});
         }},
    };
    const int walks[] = {CI::DESTROY_DEAD, CI::DESTROY_DEAD | CI::REVERSE, 0, CI::REVERSE,
                         CI::DESTROY_DEAD | CI::INCLUDE_INACTIVE};
    for (const auto& c : cases) {
        for (int flags : walks) {
            for (bool bCopiedBefore : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", flags " + std::to_string(flags) +
                             (bCopiedBefore ? ", copied before" : ""));
                // Index 0 holds the result of the walk along the links, index 1 that of the walk
                // with the snapshot.
                std::string seen[2];
                for (int bSnapshot = 0; bSnapshot < 2; ++bSnapshot) {
                    root.deleteAllChildren();
                    // Children: A, B, C inactive, D dead, E.
                    auto nodes = addChildren("ABCDE");
                    nodes[2]->bInactive = true;
                    nodes[3]->bDead = true;
                    // Flags of 0 destroy nothing, so dead D survives this extra walk and both
                    // passes start from equal lists. Its names are wiped by the clear below.
                    if (bSnapshot && bCopiedBefore)
                        walk(0, &snapshot, [](BasicLink*) {});
                    nestedSnapshot = bSnapshot ? &snapshot : nullptr;
                    journal.clear();
                    walk(flags, nestedSnapshot, [&](BasicLink* self) {
                        if (self == nodes[1])
                            c.act(self, flags);
                    });
                    seen[bSnapshot] = journal + "| " + childNames(root) + " | " + childNamesBackwards(root);
                }
                EXPECT_EQ(seen[1], seen[0]);
            }
        }
    }
    // Five flag sets, two settings of bCopiedBefore and two passes each unlink one B, which makes
    // 20 nodes to free.
    for (BasicLink* node : removed)
        delete node;
}

TEST_F(BasicLinkTest, ADeadChildThatGainsASiblingBehindItIsLeftForTheNextWalk)
{
    auto nodes = addChildren("A");
    for (ChildIterator it(&root, ChildIterator::DESTROY_DEAD); !it.bDone; it.next()) {
        it.current->bDead = true;
        // A was the last child when its visit began, so the walk ends after it and B is not
        // visited. A stays in the list although it is dead.
        root.addChild(node("B"));
    }
    EXPECT_EQ(childNames(root), "AB");
    // The body is empty because stepping through is enough: this walk destroys A and keeps B,
    // which is alive.
    for (ChildIterator it(&root, ChildIterator::DESTROY_DEAD); !it.bDone; it.next())
        ;
    EXPECT_EQ(childNames(root), "B");
}

}  // namespace
