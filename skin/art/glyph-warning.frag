    <path d="M20 12.5v9.5"/>
    <circle cx="20" cy="27" r="1.5" fill="#FFFFFF" stroke="none"/>
