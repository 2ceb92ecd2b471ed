// A Qt plugin that declares itself the input method a GNOME or KDE desktop asks for ("ibus") and
// marks its loading (PlantedMark.h).

#include <QObject>
#include <QtPlugin>

#include "PlantedMark.h"

namespace {
const vl::test::PlantedMark mark("platforminputcontexts");
}

class PlantedInputContext : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPlatformInputContextFactoryInterface.5.1" FILE
                        "PlantedInputContext.json")
};

#include "PlantedInputContext.moc"
