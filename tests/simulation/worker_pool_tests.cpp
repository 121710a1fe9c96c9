#include "simulation/Worker_pool.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Only the pool's own: a thread a library starts late must not count.
int pool_threads()
{
    int count = 0;
    DIR* const tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent const* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == Worker_pool::thread_name) ++count;
    }
    closedir(tasks);
    return count;
}

// A joined thread may stay listed a moment after its join has returned, on a
// busy machine longer, and a pool of a test before may still be going: they
// are given two seconds.
int pool_threads_once_settled(int expected)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int count = pool_threads();
    while (count != expected && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = pool_threads();
    }
    return count;
}

} // namespace

TEST(Worker_pool, runs_every_unit_once_a_call_and_its_threads_end_with_it)
{
    for (int thread_count : {1, 2, 3, 8})
    {
        {
            Worker_pool pool(thread_count);
            EXPECT_EQ(thread_count - 1, pool.get_worker_count());
            EXPECT_EQ(thread_count - 1, pool_threads_once_settled(thread_count - 1));

            // Each unit writes only its own slot, as the pool requires.
            std::vector<int> runs;
            for (int unit_count : {0, 1, 7, 8, 9, 65, 3, 200})
            {
                runs.assign(unit_count, 0);
                for (int call = 0; call < 20; ++call) pool.run(unit_count, [&](int unit) { ++runs[unit]; });
                for (int unit = 0; unit < unit_count; ++unit)
                    EXPECT_EQ(20, runs[unit]) << thread_count << " threads, unit " << unit << " of " << unit_count;
            }
        }
        EXPECT_EQ(0, pool_threads_once_settled(0)) << thread_count << " threads";
    }
}

namespace
{

// A flag that threads wait for.
class Gate
{
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _open = true;
        }
        _opened.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _opened.wait(lock, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

// Every unit of a call, counted.
void expect_every_unit_runs(Worker_pool& pool)
{
    std::vector<int> runs(50, 0);
    pool.run(int(runs.size()), [&](int unit) { ++runs[unit]; });
    EXPECT_EQ(std::vector<int>(runs.size(), 1), runs);
}

} // namespace

TEST(Worker_pool, a_unit_throwing_on_the_caller_waits_for_the_units_running_elsewhere_and_passes_the_exception_on)
{
    // Declared before the pool: a pool that left the job running would still
    // find the job and what it uses until the pool is joined.
    Gate workers_busy;
    Gate release;
    std::atomic<int> busy_workers{0};
    std::atomic<bool> run_returned{false};
    std::atomic<int> units_after_return{0};
    std::atomic<int> units_run{0};
    int workers = 0;
    std::thread::id const caller = std::this_thread::get_id();
    std::function<void(int)> const job = [&](int unit) {
        ++units_run;
        if (std::this_thread::get_id() == caller)
        {
            // Only once every worker holds a unit of its own.
            workers_busy.wait();
            throw std::runtime_error("unit " + std::to_string(unit));
        }
        if (++busy_workers == workers) workers_busy.open();
        release.wait();
        if (run_returned) ++units_after_return;
    };

    Worker_pool pool(4);
    workers = pool.get_worker_count();
    ASSERT_GT(workers, 0);

    // Long enough after the throw for a run that did not wait to be gone.
    std::thread releaser([&] {
        workers_busy.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release.open();
    });
    std::string thrown;
    try
    {
        pool.run(4 * workers + 8, job);
    }
    catch (std::runtime_error const& error)
    {
        thrown = error.what();
    }
    run_returned = true;
    releaser.join();

    EXPECT_EQ(0u, thrown.find("unit ")) << "the job's own exception, after the wait";
    EXPECT_EQ(workers, busy_workers.load());
    ASSERT_EQ(0, units_after_return.load()) << "a unit ran after run() had returned";
    EXPECT_EQ(workers + 1, units_run.load()) << "the units not begun at the throw are dropped";
    expect_every_unit_runs(pool);
}

TEST(Worker_pool, a_unit_throwing_on_a_worker_reaches_the_caller_and_leaves_the_pool_working)
{
    Worker_pool pool(3);
    ASSERT_GT(pool.get_worker_count(), 0);
    std::thread::id const caller = std::this_thread::get_id();
    for (int call = 0; call < 3; ++call)
    {
        Gate thrown;
        // The caller's units hold on until a worker has thrown, so a worker takes one.
        auto const job = [&](int) {
            if (std::this_thread::get_id() == caller)
            {
                thrown.wait();
                return;
            }
            thrown.open();
            throw std::logic_error("from a worker");
        };
        EXPECT_THROW(pool.run(20, job), std::logic_error);
        expect_every_unit_runs(pool);
    }

    // With no thread but the caller's.
    Worker_pool alone(1);
    EXPECT_THROW(alone.run(5,
                           [](int unit) {
                               if (unit == 2) throw std::runtime_error("alone");
                           }),
                 std::runtime_error);
    expect_every_unit_runs(alone);
}
