#pragma once
// A headless host with its own lock folder, started fresh for each test.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/host_test.h"
#include "support/TestEnv.h"

class HeadlessHost : public testing::Test {
protected:
    void SetUp() override
    {
        received().clear();
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
    }
    void TearDown() override { host::shutdown(); }

    // A window of a class whose procedure records every message it gets.
    host::Hwnd MakeWindow(uint32_t style = host::WS_CAPTION | host::WS_VISIBLE)
    {
        host::WindowClass wc;
        wc.name = "Test Window Class";
        wc.proc = &Record;
        wc.cursor = host::load_system_cursor(host::SysCursor::Arrow);
        host::register_class(wc);
        const host::Rect r = host::adjust_window_rect(host::Rect{10, 20, 10 + 794, 20 + 575}, style, false);
        return host::create_window(wc.name, "Title", style, r.left, r.top, r.right - r.left, r.bottom - r.top, this);
    }

    // The messages waiting in the queue, taken out.
    std::vector<host::Msg> Drain()
    {
        std::vector<host::Msg> out;
        host::Msg m;
        while (host::peek_message(m, true) && m.message != host::WM_QUIT)
            out.push_back(m);
        return out;
    }

    static intptr_t Record(host::Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
    {
        received().push_back(host::Msg{hwnd, message, wparam, lparam, 0});
        return message == host::WM_NCCREATE ? 1 : 0;
    }
    static std::vector<host::Msg>& received()
    {
        static std::vector<host::Msg> r;
        return r;
    }
};
