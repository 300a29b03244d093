// The application object: the connection to the window system, the message
// queue, the start-up product dialog, the message loop, and the one way the
// program reports an error in a message box (the handles and the reporting come
// from register/app_base.h, which the folders below app/ use).
#pragma once

#include "register/app_base.h"

class PMApp : public AppBase {
public:
    PMApp();
    ~PMApp();

    static BOOL Initialize();
    static BOOL Run();
    static void Terminate();
};
