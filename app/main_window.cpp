// PLACEHOLDER: the main window (formMain).
#include "app/main_window.h"
namespace mirune {
MainWindow::MainWindow() { set_title("みるね  Ver.2.3"); }
}  // namespace mirune
