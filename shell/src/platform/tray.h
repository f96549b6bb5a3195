// The tray icon through libayatana-appindicator: the icon is written once as a PNG into the
// user's cache folder, because the indicator takes icons by file.
#pragma once

#include <memory>
#include <vector>

#include "core/window_host.h"

namespace orvia::platform {

class IndicatorTrayHost final : public TrayHost {
 public:
  IndicatorTrayHost();
  ~IndicatorTrayHost() override;
  IndicatorTrayHost(const IndicatorTrayHost&) = delete;
  IndicatorTrayHost& operator=(const IndicatorTrayHost&) = delete;

  Status create_tray(TrayDefinition definition) override;

 private:
  struct Tray;
  std::vector<std::unique_ptr<Tray>> trays_;
};

}  // namespace orvia::platform
