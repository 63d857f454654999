/*
 * Asks the X server for the geometry of a window by its id and reports it as there with a size,
 * gone, or unknown. Without an X11 connection, or in a build without xcb, it stays unknown, so a
 * false `exists` means gone only when `known` is true.
 */
#include "saver/foreignwindow.h"

#include <QGuiApplication>
#include <cstdlib>

#ifdef TSLN_SAVER_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

clForeignWindowState ForeignWindowState(uint64_t window) {
  clForeignWindowState state;
#ifdef TSLN_SAVER_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return state;
  xcb_generic_error_t* error = nullptr;
  xcb_get_geometry_reply_t* reply =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, static_cast<xcb_drawable_t>(window)), &error);
  if (reply != nullptr) {
    state.known = state.exists = true;
    state.size = QSize(reply->width, reply->height);
    // xcb allocates replies and errors with malloc and leaves freeing them to the caller.
    std::free(reply);
  } else if (error != nullptr) {
    // A window that was destroyed is no longer a drawable; other errors
    // say nothing about it.
    state.known = error->error_code == XCB_DRAWABLE || error->error_code == XCB_WINDOW;
    std::free(error);
  }
#else
  (void)window;
#endif
  return state;
}
