#include "platform/tray.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

namespace orvia::platform {

struct IndicatorTrayHost::Tray {
  TrayDefinition definition;
  AppIndicator* indicator = nullptr;
  GtkWidget* menu = nullptr;
  std::vector<std::unique_ptr<std::string>> item_ids;  // data of the items' activate signals
};

namespace {

std::string write_icon(const config::Icon& icon, const std::string& name, std::string& folder) {
  folder = std::string(g_get_user_cache_dir()) + "/dev.orvia/tray";
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return "cannot create " + folder;
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, config::Icon::kWidth,
                               config::Icon::kHeight, config::Icon::kWidth * 4, nullptr, nullptr);
  GError* error = nullptr;
  const std::string file = folder + "/" + name + ".png";
  const gboolean saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (saved) return {};
  std::string message = error ? error->message : "cannot write " + file;
  if (error) g_error_free(error);
  return message;
}

}  // namespace

IndicatorTrayHost::IndicatorTrayHost() = default;

IndicatorTrayHost::~IndicatorTrayHost() {
  for (auto& tray : trays_) {
    if (tray->indicator) g_object_unref(tray->indicator);
    if (tray->menu) gtk_widget_destroy(tray->menu);
  }
}

std::string IndicatorTrayHost::create_tray(TrayDefinition definition) {
  if (!definition.icon) return "tray icon without an image";
  auto tray = std::make_unique<Tray>();
  tray->definition = std::move(definition);
  const TrayDefinition& def = tray->definition;

  std::string folder;
  if (std::string failure = write_icon(*def.icon, def.id, folder); !failure.empty()) return failure;

  tray->menu = gtk_menu_new();
  g_object_ref_sink(tray->menu);
  for (const auto& item : def.menu) {
    GtkWidget* widget = item.id.empty() ? gtk_separator_menu_item_new()
                                        : gtk_menu_item_new_with_label(item.text.c_str());
    if (!item.id.empty()) {
      gtk_widget_set_name(widget, item.id.c_str());
      tray->item_ids.push_back(std::make_unique<std::string>(item.id));
      g_object_set_data(G_OBJECT(widget), "orvia-tray", tray.get());
      g_signal_connect(
          widget, "activate", G_CALLBACK(+[](GtkMenuItem* menu_item, gpointer data) {
            auto* t = static_cast<Tray*>(g_object_get_data(G_OBJECT(menu_item), "orvia-tray"));
            t->definition.on_menu_event(*static_cast<std::string*>(data));
          }),
          tray->item_ids.back().get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu), widget);
  }
  gtk_widget_show_all(tray->menu);

  tray->indicator = app_indicator_new_with_path(
      def.id.c_str(), def.id.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder.c_str());
  if (!tray->indicator) return "cannot create the tray indicator";
  app_indicator_set_title(tray->indicator, def.tooltip.c_str());
  app_indicator_set_menu(tray->indicator, GTK_MENU(tray->menu));
  app_indicator_set_status(tray->indicator, APP_INDICATOR_STATUS_ACTIVE);
  trays_.push_back(std::move(tray));
  return {};
}

}  // namespace orvia::platform
