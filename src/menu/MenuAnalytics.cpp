/*
 * Looks up the world's analytics service at each call and hands it one event, or drops the event
 * when there is none.
 */
#include "menu/MenuAnalytics.h"

#include "host/Analytics.h"
#include "runtime/World.h"

namespace ludo {

void LogMenuAnalytics(World& world, std::string_view eventName, std::string_view parameter) {
  Analytics* analytics = world.Services().Find<Analytics>();
  if (!analytics) return;
  AnalyticsEvent event;
  event.name = eventName;
  event.parameter = parameter;
  analytics->LogEvent(event);
}

}  // namespace ludo
