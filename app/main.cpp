// Start of the program: the application object, the main window, the loop.
#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "register/globals.h"

#include "platform/qt/qt_backend.h"

int main()
{
    pm::qt::install_backend();
    ss[0] = '\0';
    PMApp app;
    MainWindow MainWnd;
    PMApp::Run();
}
