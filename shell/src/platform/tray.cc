/*
 * Builds a tray entry from a definition: the icon is written as a PNG into the user's cache
 * folder, the menu is made of GTK items, and an AppIndicator is given the folder, the icon's name
 * and the menu. The `Tray` owns the indicator and menu and stays in `trays_`, because the menu's
 * signals point into it. A failure on the way returns an error and discards the half-built tray.
 */
#include "platform/tray.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

#include "config/default_icon.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

// The tray's menu, sunk when made: destroyed, and its reference dropped, with the tray.
void destroy_menu(GtkWidget* menu) {
  gtk_widget_destroy(menu);
  g_object_unref(menu);
}

}  // namespace

struct IndicatorTrayHost::Tray {
  TrayDefinition definition;
  GObjectRef<AppIndicator> indicator;
  Owned<GtkWidget, destroy_menu> menu;
  std::vector<std::unique_ptr<std::string>> item_ids;  // data of the items' activate signals
};

namespace {

Status write_icon(const config::Icon& icon, const std::string& name, std::string& folder) {
  folder = std::string(g_get_user_cache_dir()) + "/dev.orvia/tray";
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return Error{"cannot create " + folder};
  // The pixbuf borrows the icon's bytes without copying, so `icon` must outlive it; a row is width
  // * 4 bytes, 8 bits for each of R, G, B and alpha.
  const GObjectRef<GdkPixbuf> pixbuf(
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, config::Icon::kWidth,
                               config::Icon::kHeight, config::Icon::kWidth * 4, nullptr, nullptr));
  GErrorHolder error;
  const std::string file = folder + "/" + name + ".png";
  if (gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", error.out(), nullptr)) return {};
  return Error{error ? error.get()->message : "cannot write " + file};
}

}  // namespace

IndicatorTrayHost::IndicatorTrayHost() = default;

// Defined here because destroying `trays_` needs the complete `Tray`, whose definition is above.
IndicatorTrayHost::~IndicatorTrayHost() = default;

Status IndicatorTrayHost::create_tray(TrayDefinition definition) {
  if (!definition.icon) return Error{"tray icon without an image"};
  auto tray = std::make_unique<Tray>();
  tray->definition = std::move(definition);
  // `definition` has been moved from by now, so the rest reads the tray's own one.
  const TrayDefinition& def = tray->definition;

  std::string folder;
  if (Status written = write_icon(*def.icon, def.id, folder); !written) return written;

  tray->menu.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
  for (const auto& item : def.menu) {
    // An empty id marks a separator, which gets no signal.
    GtkWidget* widget = item.id.empty() ? gtk_separator_menu_item_new()
                                        : gtk_menu_item_new_with_label(item.text.c_str());
    if (!item.id.empty()) {
      gtk_widget_set_name(widget, item.id.c_str());
      // Each id has its own allocation, so the pointer given to the signal stays valid when the
      // vector grows.
      tray->item_ids.push_back(std::make_unique<std::string>(item.id));
      g_object_set_data(G_OBJECT(widget), "orvia-tray", tray.get());
      g_signal_connect(
          widget, "activate", G_CALLBACK(+[](GtkMenuItem* menu_item, gpointer data) {
            auto* t = static_cast<Tray*>(g_object_get_data(G_OBJECT(menu_item), "orvia-tray"));
            t->definition.on_menu_event(*static_cast<std::string*>(data));
          }),
          tray->item_ids.back().get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu.get()), widget);
  }
  gtk_widget_show_all(tray->menu.get());

  // The indicator looks its icon up in the theme's search path and reads past the end of
  // that path when the icon is not in it: the folder must be part of it.
  gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), folder.c_str());
  // The id doubles as the icon name: `write_icon` saved the image as that id plus .png in this
  // folder.
  tray->indicator.reset(app_indicator_new_with_path(
      def.id.c_str(), def.id.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder.c_str()));
  if (!tray->indicator) return Error{"cannot create the tray indicator"};
  app_indicator_set_title(tray->indicator.get(), def.tooltip.c_str());
  app_indicator_set_menu(tray->indicator.get(), GTK_MENU(tray->menu.get()));
  app_indicator_set_status(tray->indicator.get(), APP_INDICATOR_STATUS_ACTIVE);
  // Moving the unique_ptr leaves the `Tray` at the same address, which the menu items hold.
  trays_.push_back(std::move(tray));
  return {};
}

}  // namespace orvia::platform
