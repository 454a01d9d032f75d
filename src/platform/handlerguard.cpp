/*
 * Runs the handler inside a try block and turns a caught Error or standard exception into the
 * matching message box.
 */
#include "platform/handlerguard.h"

#include <exception>

#include "agiread/error.h"

namespace zemra {

void RunHandler(Platform& platform, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& error) {
        platform.ShowError(error.what(), error.detail());
    } catch (const std::exception& error) {
        platform.ShowMessage(error.what());
    }
}

}  // namespace zemra
