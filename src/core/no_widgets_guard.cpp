// The logic library is shared with the command-line companion and runs headless;
// a Widgets dependency here would break both.
#ifdef QT_WIDGETS_LIB
#error "the logic library must not depend on Qt Widgets"
#endif
#ifdef QT_GUI_LIB
#error "the logic library must not depend on Qt Gui"
#endif
