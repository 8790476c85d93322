// Where the Linux memory cap's cgroup goes, from the texts of /proc/self/mountinfo and
// /proc/self/cgroup, so that tests can feed them fixtures; and the watcher's hold on a program
// at its cap (memoryrelief_posix.cpp).
#pragma once

#include "platform/winapi.h"

#include <string>

struct MemoryHierarchy {
    std::string mount;  // where it is mounted; empty when there is none
    bool v1 = false;
    std::string path;  // the process's group inside it
};

// The v1 hierarchy with the memory controller where there is one (it holds the memory even on a
// system that also mounts v2), else the v2 hierarchy.
MemoryHierarchy FindMemoryHierarchy(const std::string &mountinfo, const std::string &procSelfCgroup);

// The folder in which the process's own group is made. v1 nests it in the process's group, whose
// limits then still bind; v2 lets only a group without processes of its own hand the memory
// controller on, so there it is a sibling of the process's group (a child of the root at the top).
std::string OwnGroupParent(const MemoryHierarchy &hierarchy);

// Why the cap cannot be had, and the systemd command that gives the same cap in the hierarchy h
// (its scope properties are named after the hierarchy's limit files); err is the errno of the
// refusal, where the folder the group was to be made in.
std::string RefusalText(int megabytes, const MemoryHierarchy &h, const std::string &where, int err);

// The memory status of a process capped at cap bytes whose group's limit stands above the cap
// for a moment (the watcher's room): the room is no part of the capped machine, so it comes off
// the memory and the page file figures alike.
void LowerStatusToCap(MEMORYSTATUSEX *status, unsigned long long cap);

// Removes the empty groups "pelrx-<pid>" under parent whose process is gone: a program and its
// watcher killed together (pkill -9 pelrx) leave theirs behind.
void RemoveGroupsOfEndedRuns(const std::string &parent);

// Writes text into a cgroup file in one write, as the kernel wants it; the errno on failure.
int WriteCgroupFile(const std::string &path, const std::string &text);

// v1 only: switches the OOM killer of the group off and returns an eventfd told of each time the
// group is at its limit with nothing left to reclaim; -1 (and the killer left on) when it cannot.
int ArmOomRelief(const std::string &group);
// Switches the killer back on where no watcher could be started, and closes the event.
void DisarmOomRelief(const std::string &group, int event);
// The watcher's wait for the end of the program (its end of programEnd closes): meanwhile a
// program held at its limit is given room in steps over cap, taken back as soon as it can be.
void WatchUntilProgramEnds(int programEnd, int oomEvent, const std::string &group, unsigned long long cap);
