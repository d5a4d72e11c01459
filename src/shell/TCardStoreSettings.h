// The settings a deck's card store is made with: which back end keeps the
// cards, where, and the /ID= of a child process, which keeps the files and
// tables of several processes apart. The deck's owner takes them
// (TDMBase::CardStoreSettings) and hands them to the deck with its
// environment; the store itself reads no settings.
#pragma once

#include <QString>

#include <optional>

struct TCardStoreSettings {
    int DbType = 1;                // dbtype: 0 an SQLite file, 1 memory, 2 a database table
    std::optional<bool> DbRebuild; // dbrebuild; unset: the back end's default
    QString DbPath;                // dbpath; empty: the folder the program writes its files to
    QString InstanceId;            // /ID= of a child process; empty otherwise

    bool operator==(const TCardStoreSettings&) const = default;
};
