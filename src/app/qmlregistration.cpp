#include "app/qmlregistration.h"

#include "logs/logmanager.h"
#include "model/containerelement.h"
#include "model/audioelement.h"
#include "model/genericelement.h"
#include "model/genericobject.h"
#include "model/imageelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/objecttype.h"
#include "model/textelement.h"
#include "project/projectflow.h"
#include "project/timeline.h"

#include <QQmlEngine>

void registerQmlTypes()
{
    const char* uri = "VorelianCore";
    qmlRegisterUncreatableType<AudioElement>(uri, 1, 0, "AudioElement", QStringLiteral("Can not instatiate AudioElement in Qml"));
    qmlRegisterUncreatableType<ImageElement>(uri, 1, 0, "ImageElement", QStringLiteral("Can not instatiate ImageElement in Qml"));
    qmlRegisterUncreatableType<TextElement>(uri, 1, 0, "TextElement", QStringLiteral("Can not instatiate TextElement in Qml"));
    qmlRegisterUncreatableType<Slide>(uri, 1, 0, "Slide", QStringLiteral("Can not instatiate Slide in Qml"));
    qmlRegisterUncreatableType<GenericElement>(uri, 1, 0, "GenericElement", QStringLiteral("Can not instatiate GenericElement in Qml"));
    qmlRegisterUncreatableType<GenericObject>(uri, 1, 0, "GenericObject", QStringLiteral("Can not instatiate GenericObject in Qml"));
    // The flow's answers and steps are named in QML through the type.
    qmlRegisterUncreatableType<ProjectFlow>(uri, 1, 0, "ProjectFlow", QStringLiteral("The controller owns the project flow"));
    // The type codes by name: element.type === ObjectType.Container.
    qmlRegisterUncreatableMetaObject(ObjectType::staticMetaObject, uri, 1, 0, "ObjectType",
                                     QStringLiteral("ObjectType holds names only"));
    qmlRegisterUncreatableType<Timeline>(uri, 1, 0, "Timeline", QStringLiteral("The controller owns the timeline"));

    qRegisterMetaType<GenericElement*>("GenericElement*");
    // The slide's add operations take the container to add to; without this QML passes null
    // and every dropped item would get a container of its own.
    qRegisterMetaType<ContainerElement*>("ContainerElement*");
    qRegisterMetaType<GenericObject*>("GenericObject*");
    qRegisterMetaType<InfoLog*>("InfoLog*");
    qRegisterMetaType<Slide*>("Slide*");
    // The controller's header only declares the log manager, so its property type is not
    // registered on its own; without this the interface cannot read appCore.logManager.
    qRegisterMetaType<LogManager*>("LogManager*");
}
