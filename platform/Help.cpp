// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Help.h"

#include <QVariant>
#include <QWidget>

namespace Help {
namespace {

Handler &handler()
{
    // Built on first use, so it is ready even during static initialisation.
    static Handler h;
    return h;
}

constexpr const char *contextProperty = "HelpContext";

} // namespace

void HelpContext(int topic)
{
    if (handler())
        handler()(topic);
}

void setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

int contextOf(const QWidget *control)
{
    // An unset property yields an invalid QVariant, whose toInt() is 0.
    return control ? control->property(contextProperty).toInt() : 0;
}

void setContext(QWidget *control, int topic)
{
    // Unlike in contextOf(), the control must not be null.
    control->setProperty(contextProperty, topic);
}

} // namespace Help
