#include "platform/devices/device_registry.h"

#include "platform/trace/trace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::win32_error;
using platform::devices::DeviceRegistry;
using platform::devices::Error;
using platform::devices::io_control;
using platform::devices::IoControlRequest;
using platform::devices::OpenContext;
using platform::devices::OpenDevice;
using platform::devices::StreamDriver;
using platform::trace::Event;
using platform::trace::Trace;

// A driver that shows what reached it.
class RecordingDriver : public StreamDriver {
public:
    std::optional<OpenContext> open(DWORD access, DWORD share) override {
        opened.push_back({access, share});
        if (refuse_open) return std::nullopt;
        return next_context++;
    }
    void close(OpenContext context) override { closed.push_back(context); }
    Error io_control(OpenContext context, const IoControlRequest& request) override {
        contexts.push_back(context);
        requests.push_back(request);
        return answer;
    }

    struct Opening {
        DWORD access;
        DWORD share;
    };
    bool refuse_open = false;
    Error answer = Error::none;
    OpenContext next_context = 0x70;
    std::vector<Opening> opened;
    std::vector<OpenContext> closed;
    std::vector<OpenContext> contexts;
    std::vector<IoControlRequest> requests;
};

class DeviceRegistryTest : public testing::Test {
protected:
    DeviceRegistryTest() { EXPECT_TRUE(registry.add(u"ICF1:", driver)); }

    Trace trace;
    DeviceRegistry registry;
    std::shared_ptr<RecordingDriver> driver = std::make_shared<RecordingDriver>();
};

TEST_F(DeviceRegistryTest, OpensARegisteredDriverWhateverTheCase) {
    auto device =
        registry.open(u"icf1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, trace).value();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->name(), u"ICF1:");
    ASSERT_EQ(driver->opened.size(), 1u);
    EXPECT_EQ(driver->opened[0].access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(driver->opened[0].share, static_cast<DWORD>(FILE_SHARE_READ));
    EXPECT_EQ(trace.events(),
              (std::vector<Event>{{{"event", "open"}, {"device", "ICF1:"}, {"ok", true}}}));
}

TEST_F(DeviceRegistryTest, UnregisteredDeviceIsNotFound) {
    EXPECT_EQ(win32_error(registry.open(u"HTM1:", 0, 0, trace).error()),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(driver->opened.empty());
    EXPECT_EQ(trace.events(),
              (std::vector<Event>{{{"event", "open"}, {"device", "HTM1:"}, {"ok", false}}}));
}

TEST_F(DeviceRegistryTest, DriverThatRefusesIsNotAvailable) {
    driver->refuse_open = true;
    EXPECT_EQ(win32_error(registry.open(u"ICF1:", 0, 0, trace).error()),
              static_cast<DWORD>(ERROR_DEVICE_NOT_AVAILABLE));
    EXPECT_TRUE(driver->closed.empty());
    EXPECT_EQ(trace.events(),
              (std::vector<Event>{{{"event", "open"}, {"device", "ICF1:"}, {"ok", false}}}));
}

TEST_F(DeviceRegistryTest, RefusesMalformedAndTakenNames) {
    auto other = std::make_shared<RecordingDriver>();
    EXPECT_FALSE(registry.add(u"icf1:", other));
    EXPECT_FALSE(registry.add(u"ICF1", other));
    EXPECT_FALSE(registry.add(u"CONFIG1:", other));
    EXPECT_TRUE(registry.add(u"icf2:", other));
    auto device = registry.open(u"ICF2:", 0, 0, trace).value();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(other->opened.size(), 1u);
    EXPECT_TRUE(driver->opened.empty());
}

TEST_F(DeviceRegistryTest, HandsTheRequestOnUntouched) {
    auto device = registry.open(u"ICF1:", 0, 0, trace).value();
    ASSERT_NE(device, nullptr);
    DWORD returned = 0xDEADBEEF;
    char output[3] = {};
    const IoControlRequest request{0x1100,   reinterpret_cast<LPVOID>(0x00E01020), 0, output + 1, 0,
                                   &returned};

    EXPECT_EQ(io_control(device.get(), request, trace), Error::none);
    ASSERT_EQ(driver->requests.size(), 1u);
    const IoControlRequest& seen = driver->requests[0];
    EXPECT_EQ(seen.code, 0x1100u);
    EXPECT_EQ(seen.in_buffer, reinterpret_cast<LPVOID>(0x00E01020));
    EXPECT_EQ(seen.in_size, 0u);
    EXPECT_EQ(seen.out_buffer, output + 1);
    EXPECT_EQ(seen.out_size, 0u);
    EXPECT_EQ(seen.bytes_returned, &returned);
    EXPECT_EQ(driver->contexts, (std::vector<OpenContext>{0x70}));
    EXPECT_EQ(trace.events_named("ioctl"),
              (std::vector<Event>{
                  {{"event", "ioctl"}, {"device", "ICF1:"}, {"code", 0x1100}, {"ok", true}}}));
}

TEST_F(DeviceRegistryTest, TracesTheDriversRefusal) {
    auto device = registry.open(u"ICF1:", 0, 0, trace).value();
    ASSERT_NE(device, nullptr);
    driver->answer = Error::not_supported;
    EXPECT_EQ(win32_error(io_control(device.get(), {1, nullptr, 0, nullptr, 0, nullptr}, trace)),
              static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(trace.events_named("ioctl"),
              (std::vector<Event>{
                  {{"event", "ioctl"}, {"device", "ICF1:"}, {"code", 1}, {"ok", false}}}));
}

TEST_F(DeviceRegistryTest, RequestOnNoDeviceIsAnInvalidHandle) {
    EXPECT_EQ(win32_error(io_control(nullptr, {2, nullptr, 0, nullptr, 0, nullptr}, trace)),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(driver->requests.empty());
    EXPECT_EQ(trace.events(),
              (std::vector<Event>{
                  {{"event", "ioctl"}, {"device", nullptr}, {"code", 2}, {"ok", false}}}));
}

TEST_F(DeviceRegistryTest, EachOpeningHasItsContextClosedWithIt) {
    auto first = registry.open(u"ICF1:", 0, 0, trace).value();
    auto second = registry.open(u"ICF1:", 0, 0, trace).value();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(io_control(second.get(), {1, nullptr, 0, nullptr, 0, nullptr}, trace), Error::none);
    EXPECT_EQ(io_control(first.get(), {1, nullptr, 0, nullptr, 0, nullptr}, trace), Error::none);
    EXPECT_EQ(driver->contexts, (std::vector<OpenContext>{0x71, 0x70}));

    first.reset();
    EXPECT_EQ(driver->closed, (std::vector<OpenContext>{0x70}));
    second.reset();
    EXPECT_EQ(driver->closed, (std::vector<OpenContext>{0x70, 0x71}));
}

TEST(DeviceRegistry, OpenDeviceOutlivesTheRegistry) {
    Trace trace;
    auto driver = std::make_shared<RecordingDriver>();
    std::unique_ptr<OpenDevice> device;
    {
        DeviceRegistry registry;
        ASSERT_TRUE(registry.add(u"ICF1:", driver));
        device = registry.open(u"ICF1:", 0, 0, trace).value();
    }
    driver.reset();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->io_control({1, nullptr, 0, nullptr, 0, nullptr}), Error::none);
}

}  // namespace
