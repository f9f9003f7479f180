#pragma once
// The way a second copy reaches the running one: a per-user local socket beside the lock of
// a window class (<name>.socket in the same folder). A request is one system command of the
// frame that holds the class, with the activation token the desktop gave the starting copy
// and the moment its sender stops waiting; the running copy answers whether it took the
// command, and where it shows its windows. A request whose sender has gone or given up is
// dropped unanswered: what a sender was told is what happened.
//
// The sending side (request_channel.cpp) is plain POSIX, so a refused copy never loads the
// toolkit. The listening side (request_channel_listener.cpp) runs in the event loop of the copy
// that holds the class.

#include <functional>
#include <memory>
#include <string>

#include "platform/afx_types.h"

struct sockaddr_un;

class CRequestChannel {
public:
    struct Request {
        UINT nCommand = 0;              // a WM_SYSCOMMAND id
        std::string strActivationToken; // XDG_ACTIVATION_TOKEN of the sender, or ""
        std::string strStartupId;       // DESKTOP_STARTUP_ID of the sender, or ""
        long long nDeadlineMs = 0;      // when the sender stops waiting (GetClockMs); Send sets it
    };
    enum class Reply {
        Taken,    // the running copy will carry the command out
        Ignored,  // it runs but cannot take the command now (a modal dialog is up)
        NoAnswer, // nobody listens, or the answer did not come in time
    };

    // Sends a request to the copy that holds lpszClassName and waits for its answer: DEADLINE_MS
    // in all, connecting included, so that a copy that is stopped or whose queue is full holds
    // no sender longer. A copy that has only just taken the class gets a moment to open its
    // channel. When the request is taken, *pstrWhere (if given) says where the copy shows its
    // windows (DescribeDisplay).
    static Reply Send(const char* lpszClassName, Request request, std::string* pstrWhere = nullptr);
    // The request of this process: nCommand with the tokens from its environment.
    static Request FromEnvironment(UINT nCommand);

    CRequestChannel();
    ~CRequestChannel(); // stops listening and removes the socket
    CRequestChannel(const CRequestChannel&) = delete;
    CRequestChannel& operator=(const CRequestChannel&) = delete;

    // What the holder makes of a request: nothing when it cannot take it now, else what carries
    // it out, which runs only once the sender has the answer.
    using Action = std::function<void()>;
    using Handler = std::function<Action(const Request& request)>;
    // Listens for requests to lpszClassName, on the socket Open made if it did. Call it only
    // while this process holds the class: a socket left by a dead copy is replaced. FALSE when
    // the socket cannot be made (the program then runs without the channel, and says why on
    // standard error).
    BOOL Listen(const char* lpszClassName, Handler onRequest);
    // Makes the listening socket at once, as the class is taken, so that a second copy finds
    // it from the first moment: requests wait in its queue until Listen serves them. FALSE,
    // with the reason, when it cannot be made.
    static bool Open(const char* lpszClassName, std::string& strWhy);
    // A clock that the sender and the holder read alike (milliseconds, monotonic).
    static long long GetClockMs();

    static std::string GetSocketPath(const char* lpszClassName);
    // FALSE, with the reason, when something that is not a socket of this user's stands at
    // the socket path: the holder would have no channel, and a second copy no way to reach it.
    static bool CheckSocketPath(const char* lpszClassName, std::string& strWhy);

private:
    // What both sides of the line agree on.
    static constexpr char MAGIC[] = "MIRVANE1";
    static constexpr char TAKEN[] = "taken "; // then where the holder shows its windows, "\n"
    static constexpr char IGNORED[] = "ignored\n";
    static constexpr char NONE[] = "-";
    static constexpr size_t MAX_TOKEN = 512;
    static constexpr int DEADLINE_MS = 5000;
    // How long a class held with no socket beside it is taken for a holder that is opening it.
    static constexpr int OPENING_MS = 500;

    // Tokens are printable ASCII without blanks; anything else is not passed on.
    static bool IsToken(const std::string& str);
    static bool MakeAddress(const std::string& strPath, sockaddr_un& address);
    // The listening socket at strPath, a dead holder's socket replaced; -1 with the reason.
    static int Bind(const std::string& strPath, std::string& strWhy);
    // The socket Open made for the class, handed over once; -1 when there is none.
    static int TakeOpened(const char* lpszClassName);
    // The tokens go only to a copy of the same user, and requests come only from one.
    static bool SameUser(int fd);

    struct Listener;
    std::unique_ptr<Listener> m_pListener;
};
