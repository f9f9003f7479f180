#pragma once
// The way a second copy reaches the running one: a per-user local socket beside the lock of
// a window class (<name>.socket in the same folder). A request is one system command of the
// frame that holds the class, with the activation token the desktop gave the starting copy;
// the running copy answers whether it took the command.
//
// The sending side is plain POSIX (request_channel.cpp here), so a refused copy never loads
// the toolkit. The listening side (qt/) runs in the event loop of the copy that holds the class.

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
    };
    enum class Reply {
        Taken,    // the running copy will carry the command out
        Ignored,  // it runs but cannot take the command now (a modal dialog is up)
        NoAnswer, // nobody listens, or the answer did not come in time
    };

    // Sends a request to the copy that holds lpszClassName and waits for its answer.
    // A copy that is still starting gets a few seconds to open its channel.
    static Reply Send(const char* lpszClassName, const Request& request);
    // The request of this process: nCommand with the tokens from its environment.
    static Request FromEnvironment(UINT nCommand);

    CRequestChannel();
    ~CRequestChannel(); // stops listening and removes the socket
    CRequestChannel(const CRequestChannel&) = delete;
    CRequestChannel& operator=(const CRequestChannel&) = delete;

    // Listens for requests to lpszClassName; onRequest says whether it took one. Call it
    // only while this process holds the class: a socket left by a dead copy is replaced.
    // FALSE when the socket cannot be made (the program then runs without the channel).
    using Handler = std::function<bool(const Request& request)>;
    BOOL Listen(const char* lpszClassName, Handler onRequest);

    static std::string GetSocketPath(const char* lpszClassName);
    // FALSE, with the reason, when something that is not a socket of this user's stands at
    // the socket path: the holder would have no channel, and a second copy no way to reach it.
    static bool CheckSocketPath(const char* lpszClassName, std::string& strWhy);

private:
    // What both sides of the line agree on.
    static constexpr char MAGIC[] = "MIRVANE1";
    static constexpr char TAKEN[] = "taken\n";
    static constexpr char IGNORED[] = "ignored\n";
    static constexpr char NONE[] = "-";
    static constexpr size_t MAX_TOKEN = 512;
    static constexpr int ANSWER_TIMEOUT_MS = 5000;

    // Tokens are printable ASCII without blanks; anything else is not passed on.
    static bool IsToken(const std::string& str);
    static bool MakeAddress(const std::string& strPath, sockaddr_un& address);
    // The tokens go only to a copy of the same user, and requests come only from one.
    static bool SameUser(int fd);

    struct Listener;
    std::unique_ptr<Listener> m_pListener;
};
