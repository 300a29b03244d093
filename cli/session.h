// The register core without a display, as the window has it: a connection on
// the null backend, one register view with the window's own seven columns, the
// window's reader, refresh and save, and every message the core would show in
// a box reported on the error output instead.
#pragma once

#include "files/register_file.h"
#include "register/cnritem.h"

#include <pm/pm.h>

#include <string>
#include <vector>

namespace qvl {

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when the core could not be started (reported).
    bool ready() const { return ready_; }

    // Reads the register file as the window's Open does (Open2): with Edit, for
    // reading and writing and held for sole use, as a register to be saved;
    // with Read, for reading alone. False, with the cause reported, when the
    // file cannot be read whole: then the register must not be trusted, let
    // alone saved.
    bool Open(const std::string& path, RegisterAccess access = RegisterAccess::Read);

    // Starts a register that has no file yet, to be saved as path. The file is
    // made now, empty, and held, so that one another program makes meanwhile
    // is never replaced; false (reported) when it cannot be made or is there.
    // Left unsaved, it is removed again at the end of the session.
    bool Create(const std::string& path);

    // The window's refresh: date order, then every balance in the mode given.
    void Refresh(bool reconcile);

    // The window's Save of the register under the name it was opened or created
    // with, its unsaved changes marked. False, reported, unless it reached the
    // disk.
    bool Save();

    // The entries in the register's order.
    static std::vector<PCNRITEM> Entries();
    static ULONG Count();

    // The register view's columns, in display order.
    static std::vector<PFIELDINFO> Columns();

    // Messages of the core reported so far.
    static int Reported();

private:
    bool SetName(const std::string& path);

    HAB hab_ = 0;
    HMQ hmq_ = 0;
    bool ready_ = false;
    std::string made_; // the file Create made, until it is saved
};

} // namespace qvl
