# Sources of platform/profile.
