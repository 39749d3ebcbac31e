/*
 * Hands out the process's ApiClass and zeit objects: an installed pointer is returned while set,
 * otherwise one lazily built default per type, which installing nullptr brings back.
 */
#include "core/dienste.h"

#include "core/apiclass.h"
#include "core/zeit.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {
std::atomic<ApiClass*> g_api {nullptr};
std::atomic<zeit*> g_zeit {nullptr};

template <typename T>
T& standard()
{
    static std::once_flag once;
    static std::unique_ptr<T> instanz;
    // call_once builds each type's default at most once, even when first calls race.
    std::call_once(once, [] { instanz = std::make_unique<T>(); });
    return *instanz;
}
} // namespace

ApiClass& ApiDienst()
{
    ApiClass* p = g_api.load();
    return p ? *p : standard<ApiClass>();
}

zeit& ZeitDienst()
{
    zeit* p = g_zeit.load();
    return p ? *p : standard<zeit>();
}

void setApiDienst(ApiClass* dienst) { g_api.store(dienst); }
void setZeitDienst(zeit* dienst) { g_zeit.store(dienst); }
